#include "frontend/tutorial/TutorialComponent.h"

#include "VeskEngine/Events/Utility.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefsService.h"

namespace frontend {
namespace {

using VeskEngine::Events::Utility;

// Clears the "this step is being completed" mark however its success events end, a failure included.
class CompletingMark {
public:
    CompletingMark(int& mark, int index) noexcept : m_mark(mark) { m_mark = index; }
    ~CompletingMark() { m_mark = -1; }
    CompletingMark(const CompletingMark&) = delete;
    CompletingMark& operator=(const CompletingMark&) = delete;

private:
    int& m_mark;
};

}  // namespace

GW_REGISTER_COMPONENT(TutorialComponent);

void TutorialComponent::Start() {
    if (GetTutorialKey() == 1) {
        Utility::Emit(&GetTransform(), m_liTutorialAlreadyDonevents);
        TutorialEnd();
        return;
    }
    if (CurTutorialPoint() == nullptr) {
        // Nothing to show: the tutorial is over before it began, exactly as after its last step.
        engine::Log::Warning("TutorialComponent: no step " + std::to_string(_iCurrentPoint) + " among " +
                                 std::to_string(_liTutorialStartPoints.size()) +
                                 " steps, so the tutorial counts as completed",
                             this);
        TutorialEnd();
        SetTutorialKey();
        return;
    }
    SetupTutorialPoint();
}

void TutorialComponent::Update() {
    if (m_restoreOverlay) {
        // The release after a long press is over: the overlay clicks again as its step says.
        m_restoreOverlay = false;
        if (_buttonClickOverlay) _buttonClickOverlay->interactable = m_overlayInteractableBefore;
    }
    const TutorialPoint* point = CurTutorialPoint();
    if (point == nullptr || !point->BTapOnScreenToContinue() || !isHolding) return;
    holdTimer += engine::Time::DeltaTime();
    if (holdTimer < holdDuration) return;
    isHolding = false;
    m_holdCompletedThisPress = true;
    ProceedWithTutorial();
}

void TutorialComponent::OnPointerDown(const engine::PointerEvent& /*event*/) {
    holdTimer = 0.0f;
    isHolding = true;
    m_holdCompletedThisPress = false;
}

void TutorialComponent::OnPointerUp(const engine::PointerEvent& /*event*/) {
    isHolding = false;
    holdTimer = 0.0f;
    if (!m_holdCompletedThisPress) return;
    m_holdCompletedThisPress = false;
    // The press already moved the tutorial on; the click its release brings (the overlay sits on the
    // tutorial) would skip the step it opened. The click follows this handler within the same release.
    if (_buttonClickOverlay && !m_restoreOverlay) {
        m_overlayInteractableBefore = _buttonClickOverlay->interactable;
        _buttonClickOverlay->interactable = false;
        m_restoreOverlay = true;
    }
}

const TutorialPoint* TutorialComponent::CurTutorialPoint() const noexcept {
    if (_iCurrentPoint < 0 || static_cast<std::size_t>(_iCurrentPoint) >= _liTutorialStartPoints.size())
        return nullptr;
    return &_liTutorialStartPoints[static_cast<std::size_t>(_iCurrentPoint)];
}

void TutorialComponent::ProceedWithTutorial() {
    if (GetTutorialKey() == 1) return;
    const TutorialPoint* point = CurTutorialPoint();
    if (point == nullptr) return;
    if (m_completingPoint == _iCurrentPoint) {
        // The step's own success events asked for it again: it is being completed already and goes on
        // once, instead of running those events again and again.
        engine::Log::Warning("TutorialComponent/ProceedWithTutorial: step " + std::to_string(_iCurrentPoint) +
                                 " asked to go on from its own success events; it goes on once",
                             this);
        return;
    }
    {
        CompletingMark mark(m_completingPoint, _iCurrentPoint);
        Utility::Emit(&GetTransform(), point->LiSucessEvents());
    }
    ResetValues();
    ++_iCurrentPoint;
    if (CurTutorialPoint() != nullptr) {
        SetupTutorialPoint();
    } else {
        TutorialEnd();
        SetTutorialKey();
    }
}

void TutorialComponent::TutorialEnd() {
    if (_goTutorialUI) _goTutorialUI->SetActive(false);
    Utility::Emit(&GetTransform(), m_liTutorialEndEvents);
}

void TutorialComponent::SetupTutorialPoint() {
    const TutorialPoint* point = CurTutorialPoint();
    if (point == nullptr) return;
    // 1. to 3.
    if (_goTutorialUI) _goTutorialUI->SetActive(!point->IsTutorialSleeping());
    Utility::Emit(&GetTransform(), m_liTutorialSetupEvents);
    // The setup events may have moved the tutorial on or ended it: go on with the step current now.
    point = CurTutorialPoint();
    if (point == nullptr) return;
    if (m_goForwardImage) m_goForwardImage->SetActive(point->BTapOnScreenToContinue());
    // 4. A sleeping step leaves the texts, the layout, the overlay and the timer as they are.
    if (point->IsTutorialSleeping()) return;
    // 5.
    if (const std::shared_ptr<TutorialTextObject>& texts = point->TutorialTextObject()) {
        const std::string& key = texts->Name();
        if (_headerText) _headerText->UpdateLocalizedText(key);
        if (_descText) _descText->UpdateLocalizedText(key + "-desc");
        if (_promtText) {
            if (!texts->StrPrompt().empty())
                _promtText->UpdateLocalizedText(key + "-prompt");
            else
                _promtText->SetText("");
        }
    }
    // 6.
    if (point->TransCutout() && _transCutout)
        CopyRectTransformProperties(*point->TransCutout(), *_transCutout);
    if (point->TransTextPannel() && _transTextPannel)
        CopyRectTransformProperties(*point->TransTextPannel(), *_transTextPannel);
    // 7.
    CheckForTutorialFullFillment();
}

void TutorialComponent::CheckForTutorialFullFillment() {
    const TutorialPoint* point = CurTutorialPoint();
    if (point == nullptr) return;
    if (_buttonClickOverlay) _buttonClickOverlay->interactable = point->BTapOnScreenToContinue();
    if (point->ISecToContinue() > 0)
        engine::StartRoutine(*this, OnWaitAndContinueTutorial(_iCurrentPoint, point->ISecToContinue()));
}

engine::Routine TutorialComponent::OnWaitAndContinueTutorial(int pointIndex, int seconds) {
    co_await engine::WaitRealSeconds(static_cast<float>(seconds));
    if (_iCurrentPoint == pointIndex) ProceedWithTutorial();
}

void TutorialComponent::CopyRectTransformProperties(const engine::RectTransform& source,
                                                    engine::RectTransform& target) {
    const engine::Transform& from = source.GetTransform();
    engine::Transform& to = target.GetTransform();
    to.SetPosition(from.Position());
    to.SetRotation(from.Rotation());
    to.SetLocalScale(from.LocalScale());
    target.SetAnchoredPosition(source.AnchoredPosition());
    target.SetSizeDelta(source.SizeDelta());
    target.SetAnchorMin(source.AnchorMin());
    target.SetAnchorMax(source.AnchorMax());
    target.SetPivot(source.Pivot());
    target.SetOffsetMin(source.OffsetMin());
    target.SetOffsetMax(source.OffsetMax());
}

int TutorialComponent::GetTutorialKey() const {
    return engine::Prefs().GetInt(Name(), 0);
}

void TutorialComponent::SetTutorialKey() {
    engine::Prefs().SetInt(Name(), 1);
}

void TutorialComponent::ResetValues() {
    if (_buttonClickOverlay)
        _buttonClickOverlay->RemoveListener(this, &TutorialComponent::ProceedWithTutorial);
}

std::shared_ptr<const engine::Asset> TutorialComponent::CurrentTutorialTextObject() const {
    const TutorialPoint* point = CurTutorialPoint();
    return point != nullptr ? point->TutorialTextObject() : nullptr;
}

std::string TutorialComponent::CurrentTutorialPointText() const {
    const TutorialPoint* point = CurTutorialPoint();
    if (point == nullptr) return {};
    return "TutorialPoint " + std::to_string(_iCurrentPoint) + " (" +
           (point->TutorialTextObject() ? point->TutorialTextObject()->Name() : std::string("no text")) + ")";
}

}  // namespace frontend
