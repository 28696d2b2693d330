#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "battle/match/ITutorialComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "frontend/tutorial/TutorialPoint.h"

namespace frontend {

/// A level's tutorial: it walks through its steps in order, each showing its localised texts in a panel,
/// moving the highlight cutout and the panel onto places prepared in the scene, and waiting to be continued
/// by a tap on the overlay button, a long press on the tutorial, its timer (real time) or a game event
/// relayed by the match controller. Once the last step is done it hides its interface, runs its end events
/// and remembers the completion in the preference store under its object's name, so a later visit runs the
/// already-done events instead.
///
/// Its object must be a UI element (a RectTransform under the canvas) for the long press; the overlay
/// button's click is wired in the scene to ProceedWithTutorial.
class TutorialComponent final : public engine::Component,
                                public engine::PointerHandler,
                                public battle::ITutorialComponent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_liTutorialStartPoints", _liTutorialStartPoints);
        v("m_liTutorialSetupEvents", m_liTutorialSetupEvents);
        v("m_liTutorialEndEvents", m_liTutorialEndEvents);
        v("m_liTutorialAlreadyDonevents", m_liTutorialAlreadyDonevents);
        v("_iCurrentPoint", _iCurrentPoint);
        v("_transCutout", _transCutout);
        v("_transTextPannel", _transTextPannel);
        v("_headerText", _headerText);
        v("_descText", _descText);
        v("_promtText", _promtText);
        v("m_goForwardImage", m_goForwardImage);
        v("_buttonClickOverlay", _buttonClickOverlay);
        v("_goTutorialUI", _goTutorialUI);
        v("holdDuration", holdDuration);
        v("isHolding", isHolding);
        v("holdTimer", holdTimer);
        v.Method("ProceedWithTutorial", &TutorialComponent::ProceedWithTutorial);
        v.Method("TutorialEnd", &TutorialComponent::TutorialEnd);
        v.Method("SetupTutorialPoint", &TutorialComponent::SetupTutorialPoint);
    }

    // Hooks.
    /// A tutorial completed before runs its already-done events and ends; otherwise it shows its current
    /// step. One without a step to show acts as completed.
    void Start() override;
    /// The long press, on game time; and the overlay's click is let through again after a long press.
    void Update() override;
    /// A pointer down on the tutorial starts a long press.
    void OnPointerDown(const engine::PointerEvent& event) override;
    /// A pointer up ends it.
    void OnPointerUp(const engine::PointerEvent& event) override;
    [[nodiscard]] engine::PointerEventKind HandledPointerEvents() const noexcept override {
        return engine::PointerEventKind::Down | engine::PointerEventKind::Up;
    }

    // Operations.
    /// The step at _iCurrentPoint, or nullptr when the index is outside the list. Valid while the list
    /// is not changed.
    [[nodiscard]] const TutorialPoint* CurTutorialPoint() const noexcept;
    /// Completes the current step (its success events) and shows the next one, or ends the tutorial and
    /// remembers it after the last. Does nothing once completed or past the end, and nothing when the
    /// current step's own success events ask for it again (the step is being completed already).
    void ProceedWithTutorial() override;
    /// Hides the interface and runs the end events.
    void TutorialEnd();
    /// Shows the current step.
    void SetupTutorialPoint();
    /// Arms the current step's ways of going on: the overlay's click and the step timer.
    void CheckForTutorialFullFillment();
    /// Copies a rectangle's placement onto another: world position, world rotation, local scale, anchored
    /// position, size delta, anchor minimum, anchor maximum, pivot, offset minimum, offset maximum.
    static void CopyRectTransformProperties(const engine::RectTransform& source,
                                            engine::RectTransform& target);
    /// The completion flag stored under the object's name; 0 when absent.
    [[nodiscard]] int GetTutorialKey() const;
    /// Stores 1 under the object's name.
    void SetTutorialKey();
    /// Whether the tutorial was completed.
    [[nodiscard]] bool m_bTutorialAlreadyMade() const { return GetTutorialKey() == 1; }
    /// Removes the overlay's run-time listeners for ProceedWithTutorial; the scene-wired click stays.
    void ResetValues();

    // The match controller's view (ITutorialComponent).
    [[nodiscard]] bool HasCurrentTutorialPoint() const override { return CurTutorialPoint() != nullptr; }
    [[nodiscard]] std::shared_ptr<const engine::Asset> CurrentTutorialTextObject() const override;
    [[nodiscard]] std::string CurrentTutorialPointText() const override;

    // Editor fields.
    std::vector<TutorialPoint> _liTutorialStartPoints;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> m_liTutorialSetupEvents;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> m_liTutorialEndEvents;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> m_liTutorialAlreadyDonevents;
    int _iCurrentPoint = 0;
    engine::Ref<engine::RectTransform> _transCutout;
    engine::Ref<engine::RectTransform> _transTextPannel;
    engine::Ref<VeskEngine::Localization::LocalizedTextLabel> _headerText;
    engine::Ref<VeskEngine::Localization::LocalizedTextLabel> _descText;
    engine::Ref<VeskEngine::Localization::LocalizedTextLabel> _promtText;
    engine::Ref<engine::Object> m_goForwardImage;
    engine::Ref<engine::Button> _buttonClickOverlay;
    engine::Ref<engine::Object> _goTutorialUI;
    float holdDuration = 0.5f;
    bool isHolding = false;
    float holdTimer = 0.0f;

private:
    /// The step timer: waits the step's seconds of real time, then goes on if that step is still current.
    engine::Routine OnWaitAndContinueTutorial(int pointIndex, int seconds);

    /// The index whose success events are running, or -1.
    int m_completingPoint = -1;
    /// A long press completed while the pointer was still down: its release must not click the overlay.
    bool m_holdCompletedThisPress = false;
    /// The overlay was made unclickable for one release; Update gives it back this value.
    bool m_restoreOverlay = false;
    bool m_overlayInteractableBefore = false;
};

}  // namespace frontend
