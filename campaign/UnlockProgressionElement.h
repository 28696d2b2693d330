#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/StoredValue.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "campaign/ProgressionElementData.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace campaign {

/// The map's card of one progression element, in one of four looks: locked (too few stars collected),
/// not enough stars (too few to spend), unlocked (it can be bought) and purchased. The card keeps no state
/// of its own: its state is the last look applied. It evaluates at its start and again at every change the
/// global value store announces, of any key; an element owned from the start shows purchased at once and
/// never listens.
///
/// The buy button holds the card's buy listener exactly while the last evaluation ended unlocked: once,
/// however often the card turned unlocked, and not at all in any other state, so no press buys an element
/// the stars do not cover. A change of the store made by the card's own unlocked events does not run those
/// events again from inside themselves; the card looks at the stars once more when they are done.
class UnlockProgressionElement final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v);

    /// The trigger the animation controller receives when the element is bought.
    static constexpr std::string_view Unlocked = "Unlocked";

    /// Fills the labels and pictures, then evaluates and starts listening to the store (or, for an element
    /// owned from the start, shows it purchased and stores it as bought without spending stars).
    void Start() override;
    /// Stops listening to the store.
    void OnDestroy() override;

    /// The evaluation: purchased, else locked below the unlock threshold, else not enough stars to spend,
    /// else unlocked (the button works, the unlocked events run, the buy listener is in place). The
    /// argument is not used.
    void EnableIfEnoughPoints(int totalSarsCount);
    /// The store's listener: any announced change evaluates again, as long as the progression manager's
    /// invested-stars key is assigned.
    void CheckIfstarsChanged(const std::shared_ptr<VeskValueSystem::ValueData>& data,
                             const VeskValueSystem::StoredValue& value);
    /// The buy button's listener: buys the element once (stores it, invests the price, runs the
    /// just-unlocked events, fires the trigger), then shows it purchased.
    void OnPurchaseElement();

    void SetLocked();
    void SetNotEnoughStars();
    void SetUnlocked();
    void SetPurchased();

    // Editor fields.
    engine::Ref<engine::Button> _unlockButton;
    engine::Ref<engine::Animator> m_animJustUnlocked;
    std::vector<engine::Ref<engine::Text>> _starsText;
    std::vector<engine::Ref<VeskEngine::Localization::LocalizedTextLabel>> _strUnlockNames;
    std::vector<engine::Ref<engine::Image>> _strUnlockImages;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _progressionUnlockedEvents;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _justUnlockedEvents;
    std::shared_ptr<ProgressionElementData> m_progressionElementData;
    std::vector<engine::Ref<engine::Object>> m_liUnlockedSceneObject;
    std::vector<engine::Ref<engine::Object>> m_liNotEnooughStarsSceneObject;
    std::vector<engine::Ref<engine::Object>> m_liLockedSceneObject;
    std::vector<engine::Ref<engine::Object>> m_liPurchasedSceneObject;

private:
    enum class Look { Purchased, Locked, NotEnoughStars, Unlocked };
    /// The state the evaluation's tests give, in their order.
    [[nodiscard]] Look Judge() const;
    /// Shows a state other than unlocked and takes the buy listener off (unlocked: only the look).
    void Apply(Look look);
    /// Shows or hides the image on the buy button's object.
    void ShowButtonImage(bool show);
    void AddBuyListener();
    void RemoveBuyListener();

    engine::Ref<VeskValueSystem::GlobalSettings> m_listenedStore;  // the store whose changes it follows
    bool m_inUnlockedEvents = false;                               // the unlocked events are running
};

template <class V>
void UnlockProgressionElement::Reflect(V& v) {
    v("_unlockButton", _unlockButton);
    v("m_animJustUnlocked", m_animJustUnlocked);
    v("_starsText", _starsText);
    v("_strUnlockNames", _strUnlockNames);
    v("_strUnlockImages", _strUnlockImages);
    v("_progressionUnlockedEvents", _progressionUnlockedEvents);
    v("_justUnlockedEvents", _justUnlockedEvents);
    v("m_progressionElementData", m_progressionElementData);
    v("m_liUnlockedSceneObject", m_liUnlockedSceneObject);
    v("m_liNotEnooughStarsSceneObject", m_liNotEnooughStarsSceneObject);
    v("m_liLockedSceneObject", m_liLockedSceneObject);
    v("m_liPurchasedSceneObject", m_liPurchasedSceneObject);
    v.Method("EnableIfEnoughPoints", &UnlockProgressionElement::EnableIfEnoughPoints);
    v.Method("OnPurchaseElement", &UnlockProgressionElement::OnPurchaseElement);
    v.Method("SetLocked", &UnlockProgressionElement::SetLocked);
    v.Method("SetNotEnoughStars", &UnlockProgressionElement::SetNotEnoughStars);
    v.Method("SetUnlocked", &UnlockProgressionElement::SetUnlocked);
    v.Method("SetPurchased", &UnlockProgressionElement::SetPurchased);
}

}  // namespace campaign
