/*
 * Drives one buyable card from the star counts. Start fills the widgets, evaluates once and
 * subscribes to the global value store, whose changes then run the evaluation again: Judge picks a
 * look without side effects, and Apply shows it. Only an evaluation that ends unlocked puts the
 * buy listener on, and it judges twice, because the unlocked events run in between can change the
 * stars. A press runs OnPurchaseElement, whose own store change comes back along the same path and
 * takes the listener off.
 */
#include "campaign/UnlockProgressionElement.h"

#include <string>

#include "VeskEngine/Events/Utility.h"
#include "campaign/ProgressionManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace campaign {

GW_REGISTER_COMPONENT(UnlockProgressionElement);

namespace {

void SetAll(const std::vector<engine::Ref<engine::Object>>& objects, bool active) {
    for (const engine::Ref<engine::Object>& object : objects)
        if (engine::Object* o = object.Get()) o->SetActive(active);
}

}  // namespace

void UnlockProgressionElement::Start() {
    const std::shared_ptr<ProgressionElementData> data = m_progressionElementData;
    if (!data) {
        engine::Log::Error("UnlockProgressionElement: no m_progressionElementData on '" + Name() + "'", this);
        return;
    }
    for (const engine::Ref<engine::Text>& label : _starsText)
        if (engine::Text* text = label.Get()) text->text = std::to_string(data->StarsToPurchase());
    for (const auto& label : _strUnlockNames)
        if (auto* name = label.Get()) name->UpdateLocalizedText(data->StringId());
    for (const engine::Ref<engine::Image>& picture : _strUnlockImages)
        if (engine::Image* image = picture.Get()) image->sprite = data->SpriteUnlockImage();

    // This exit comes before subscribing, so m_listenedStore stays empty and OnDestroy has nothing
    // to undo.
    if (data->UnlockedAtStart()) {
        SetPurchased();
        data->SetPurchase(false);
        return;
    }
    // Runs before subscribing, so a card without a store still gets its first look. Store changes
    // made by the unlocked events in this pass do not reach the card's listener; the second
    // judgement inside the evaluation covers them.
    EnableIfEnoughPoints(0);
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    if (store == nullptr) {
        engine::Log::Warning("UnlockProgressionElement: no global settings to follow on '" + Name() + "'",
                             this);
        return;
    }
    // Kept so that OnDestroy leaves this very store, whatever the global instance is by then.
    m_listenedStore = store;
    store->OnValueChanged.Subscribe(this, &UnlockProgressionElement::CheckIfstarsChanged);
}

void UnlockProgressionElement::OnDestroy() {
    // The store may have gone first in the same teardown; then there is nothing to leave.
    if (VeskValueSystem::GlobalSettings* store = m_listenedStore.Get())
        store->OnValueChanged.Unsubscribe(this, &UnlockProgressionElement::CheckIfstarsChanged);
}

UnlockProgressionElement::Look UnlockProgressionElement::Judge() const {
    // Dereferenced without a test, so the caller must have checked that an element is assigned.
    const ProgressionElementData& data = *m_progressionElementData;
    if (data.IsPurchased()) return Look::Purchased;
    // Two different counts matter here: the collected stars open the card, the stars to invest pay
    // for it. With 10 collected, 3 to invest, an unlock need of 8 and a price of 5, this test
    // passes and the next one gives NotEnoughStars.
    if (ProgressionManager::CurrentCollectedStars() < data.StarsToUnlock()) return Look::Locked;
    const ProgressionManager* manager = ProgressionManager::Instance.Get();
    if ((manager != nullptr ? manager->iStarsToInvest() : 0) < data.StarsToPurchase())
        return Look::NotEnoughStars;
    return Look::Unlocked;
}

void UnlockProgressionElement::Apply(Look look) {
    switch (look) {
        case Look::Purchased:
            RemoveBuyListener();
            SetPurchased();
            break;
        case Look::Locked:
            RemoveBuyListener();
            SetLocked();
            break;
        case Look::NotEnoughStars:
            SetNotEnoughStars();
            RemoveBuyListener();
            break;
        // The listener is not added here: EnableIfEnoughPoints does that itself after the events,
        // and it never passes Unlocked to this method.
        case Look::Unlocked:
            SetUnlocked();
            break;
    }
}

void UnlockProgressionElement::EnableIfEnoughPoints(int /*totalSarsCount*/) {
    if (!m_progressionElementData) return;
    // A change the card's own unlocked events made is judged once they are done, never by running them
    // again from inside themselves (a list that grants stars would grant them without end).
    if (m_inUnlockedEvents) return;
    const Look look = Judge();
    if (look != Look::Unlocked) {
        Apply(look);
        return;
    }
    SetUnlocked();
    // Nothing in this class switches interactable off again; the other looks hide the button's
    // image and go without the listener instead.
    if (engine::Button* button = _unlockButton.Get()) button->interactable = true;
    {
        m_inUnlockedEvents = true;
        // Clears the flag on leaving the block, even by an exception; if it stayed set, every
        // later evaluation would return at once.
        struct Done {
            bool& running;
            ~Done() { running = false; }
        } done{m_inUnlockedEvents};
        VeskEngine::Events::Utility::Emit(&GetTransform(), _progressionUnlockedEvents);
    }
    // The events may have spent or granted stars (or dropped the element): the card ends as the stars
    // say now, and is for sale only if they still cover the price.
    if (!m_progressionElementData) return;
    // With 6 stars to invest and a price of 5, an event that spends 2 leaves 4, so the card ends
    // as NotEnoughStars and gets no listener.
    if (const Look now = Judge(); now != Look::Unlocked) {
        Apply(now);
        return;
    }
    AddBuyListener();
}

void UnlockProgressionElement::CheckIfstarsChanged(
    const std::shared_ptr<VeskValueSystem::ValueData>& /*data*/,
    const VeskValueSystem::StoredValue& /*value*/) {
    const ProgressionManager* manager = ProgressionManager::Instance.Get();
    if (manager != nullptr && manager->ValueInvestedStars()) EnableIfEnoughPoints(0);
}

void UnlockProgressionElement::OnPurchaseElement() {
    const std::shared_ptr<ProgressionElementData> data = m_progressionElementData;
    // A call for an element already bought spends nothing and runs no events; it only shows the
    // purchased look again.
    if (data && !data->IsPurchased()) {
        // Storing the flag and investing the price are announced, so every listening card, this one
        // included, evaluates again before the just-unlocked events run.
        data->SetPurchase(true);
        VeskEngine::Events::Utility::Emit(&GetTransform(), _justUnlockedEvents);
        if (engine::Animator* animator = m_animJustUnlocked.Get()) animator->SetTrigger(Unlocked);
    }
    // Needed even though the purchase makes listening cards evaluate again: a card that follows no
    // store gets no such evaluation.
    SetPurchased();
}

void UnlockProgressionElement::AddBuyListener() {
    engine::Button* button = _unlockButton.Get();
    if (button == nullptr) return;
    // Taken off first: a card evaluated into the unlocked state again must still buy once per press.
    button->RemoveListener(this, &UnlockProgressionElement::OnPurchaseElement);
    button->AddListener(this, &UnlockProgressionElement::OnPurchaseElement);
}

void UnlockProgressionElement::RemoveBuyListener() {
    if (engine::Button* button = _unlockButton.Get())
        button->RemoveListener(this, &UnlockProgressionElement::OnPurchaseElement);
}

void UnlockProgressionElement::ShowButtonImage(bool show) {
    if (engine::Button* button = _unlockButton.Get())
        if (engine::Image* image = button->GetComponent<engine::Image>()) image->SetEnabled(show);
}

// Each of the four looks writes all four lists, so the result does not depend on the look before.
// An object in two lists ends as the later call leaves it: one in both the locked and the unlocked
// list is switched on and then off here. The buy listener is left alone.
void UnlockProgressionElement::SetLocked() {
    ShowButtonImage(false);
    SetAll(m_liLockedSceneObject, true);
    SetAll(m_liUnlockedSceneObject, false);
    SetAll(m_liPurchasedSceneObject, false);
    SetAll(m_liNotEnooughStarsSceneObject, false);
}

void UnlockProgressionElement::SetNotEnoughStars() {
    ShowButtonImage(false);
    SetAll(m_liLockedSceneObject, false);
    SetAll(m_liUnlockedSceneObject, false);
    SetAll(m_liPurchasedSceneObject, false);
    SetAll(m_liNotEnooughStarsSceneObject, true);
}

void UnlockProgressionElement::SetUnlocked() {
    ShowButtonImage(true);
    SetAll(m_liLockedSceneObject, false);
    SetAll(m_liUnlockedSceneObject, true);
    SetAll(m_liNotEnooughStarsSceneObject, false);
    SetAll(m_liPurchasedSceneObject, false);
}

void UnlockProgressionElement::SetPurchased() {
    ShowButtonImage(false);
    SetAll(m_liLockedSceneObject, false);
    SetAll(m_liUnlockedSceneObject, false);
    SetAll(m_liPurchasedSceneObject, true);
    SetAll(m_liNotEnooughStarsSceneObject, false);
}

}  // namespace campaign
