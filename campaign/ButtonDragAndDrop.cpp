/*
 * Moves a pick card between its home container and the placement area by drag, and keeps the
 * soldier count of the ProgressionManager in step. A drag runs through OnBeginDrag, OnDrag and
 * OnEndDrag, which all work on `rectTransform` and so do nothing until Start has set it.
 * `parentPlacementTransform` names the next destination, and only a completed drag changes it,
 * together with `isAtStart` and the count. The gating methods decide from stars and level whether
 * the card responds, and MoveToStartPosition is a routine that glides it back to where the last
 * drag began.
 */
#include "campaign/ButtonDragAndDrop.h"

#include <algorithm>
#include <string>
#include <utility>

#include "campaign/ProgressionManager.h"
#include "campaign/SoldierPurchaseObject.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "frontend/AudioManager.h"

namespace campaign {

GW_REGISTER_COMPONENT(ButtonDragAndDrop);

namespace {

using SoundType = frontend::AudioManager::SoundType;

// Widened to a Vector3 so that `startPosition` and the glide can use Distance and vector
// arithmetic; PlaceAt drops z again on the way back.
engine::Vector3 WorldPosition(const engine::RectTransform& rect) {
    return engine::Vector3(rect.ScreenPosition());
}

void PlaceAt(engine::RectTransform& rect, const engine::Vector3& world) {
    rect.PlaceAtScreenPoint({world.x, world.y});
}

// Moves the rect under `parent` and keeps it where it is on the screen.
void Reparent(engine::RectTransform& rect, engine::Transform* parent) {
    // Read before the parent changes, so that the last line can restore the same screen point
    // whatever the new parent does to the rect's offsets.
    const engine::Vector2 at = rect.ScreenPosition();
    rect.GetTransform().SetParent(parent, true);
    rect.PlaceAtScreenPoint(at);
}

// Without an AudioManager instance the sound is skipped and the drag goes on.
void Play(SoundType sound) {
    if (frontend::AudioManager* audio = frontend::AudioManager::Instance.Get())
        audio->OnPlaySound(sound, nullptr, 0.0f);
}

}  // namespace

void ButtonDragAndDrop::Start() {
    _soldierPurchaseObject = GetObject().GetComponentInParent<campaign::SoldierPurchaseObject>();
    rectTransform = _movementTransform;
    _startRect = GetTransform().Parent();
    // A missing rect is only reported here; the drag handlers and the glide each check for null
    // and return.
    if (!rectTransform)
        engine::Log::Error(
            "ButtonDragAndDrop: no _movementTransform on '" + Name() + "', so its card cannot move", this);
}

// Looks the card up again while the reference is empty, so calls that come before Start also find
// it. The result can still be null, and callers check for that.
campaign::SoldierPurchaseObject* ButtonDragAndDrop::Card() {
    if (!_soldierPurchaseObject)
        _soldierPurchaseObject = GetObject().GetComponentInParent<campaign::SoldierPurchaseObject>();
    return _soldierPurchaseObject.Get();
}

void ButtonDragAndDrop::ShowDragOnly(bool show) {
    if (campaign::SoldierPurchaseObject* card = Card())
        if (engine::Object* dragOnly = card->_onlyVisibleDuringDrag.Get()) dragOnly->SetActive(show);
}

void ButtonDragAndDrop::OnBeginDrag(const engine::PointerEvent& /*event*/) {
    engine::RectTransform* rect = rectTransform.Get();
    if (!IsInteractable || rect == nullptr) return;
    Play(SoundType::CLICK);
    ShowDragOnly(true);
    // Screen position rather than anchored position, because it keeps its meaning when the card
    // changes parents.
    startPosition = WorldPosition(*rect);
    startParent = rect->GetTransform().Parent();
    // Under the containers' common parent the card is drawn above both while it moves.
    if (engine::Transform* placement = parentPlacementTransform.Get()) Reparent(*rect, placement->Parent());
}

void ButtonDragAndDrop::OnDrag(const engine::PointerEvent& event) {
    engine::RectTransform* rect = rectTransform.Get();
    if (!IsInteractable || rect == nullptr) return;
    engine::Vector3 scale = engine::Vector3::One();
    if (const engine::Transform* placement = parentPlacementTransform.Get()) scale = placement->LocalScale();
    // An axis scaled to nothing does not move the card rather than sending it to infinity.
    const engine::Vector2 moved{scale.x != 0.0f ? event.delta.x / scale.x : 0.0f,
                                scale.y != 0.0f ? event.delta.y / scale.y : 0.0f};
    // Dividing by the container's scale turns pointer movement into anchored units: a delta of 10
    // at scale 0.5 moves the card by 20.
    rect->SetAnchoredPosition(rect->AnchoredPosition() + moved);
}

void ButtonDragAndDrop::OnEndDrag(const engine::PointerEvent& event) {
    engine::RectTransform* rect = rectTransform.Get();
    if (!IsInteractable || rect == nullptr) return;
    ShowDragOnly(false);
    if (engine::Transform* target = parentPlacementTransform.Get()) Reparent(*rect, target);
    // Where the drag ends decides nothing: every completed drag goes to the other container. The card takes
    // the anchored position of the element under the pointer; over none it keeps the place it was let go.
    if (const engine::Object* over = event.hovered.Get())
        if (const auto* overRect = over->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(overRect->AnchoredPosition());

    // Without a card the type is null, and the manager is still called with it.
    campaign::SoldierPurchaseObject* card = Card();
    const std::shared_ptr<battle::SoldierTypeObject> type =
        card != nullptr ? card->AssignedSoldier() : nullptr;
    ProgressionManager* manager = ProgressionManager::Instance.Get();
    if (!isAtStart) {
        // The area must be saved before home overwrites it. Over three drags the destination runs
        // area, home, area: the first drag leaves saved = area and next = home, the swap in the
        // other branch turns these round, and the third drag repeats the first.
        savedTransform = parentPlacementTransform;
        parentPlacementTransform = startingCanvas;
        isAtStart = true;
        if (manager != nullptr) manager->AddSoldier(type);
        Play(SoundType::STATIONED);
    } else {
        // The next drag leads to the placement area again; home is recorded.
        std::swap(parentPlacementTransform, savedTransform);
        isAtStart = false;
        Play(SoundType::DROP);
        if (manager != nullptr) manager->SubstractSoldier(type);
    }
}

void ButtonDragAndDrop::SetCanBeDraggedIfAtHome(bool activate) {
    if (isAtStart) return;
    const campaign::SoldierPurchaseObject* card = Card();
    // A card without a soldier needs 0 stars. With 3 needed and 2 collected the card stays locked
    // even if `activate` is true.
    const int needed =
        card != nullptr && card->AssignedSoldier() ? card->AssignedSoldier()->NeededStars() : 0;
    const bool canBeDragged = activate && ProgressionManager::CurrentCollectedStars() >= needed;
    // The drag handlers read the flag and the button has its own, so both are set together.
    IsInteractable = canBeDragged;
    if (engine::Button* button = GetComponent<engine::Button>()) button->interactable = canBeDragged;
}

void ButtonDragAndDrop::ActivateSoldier(int starsCount) {
    if (campaign::SoldierPurchaseObject* card = Card()) card->ActivateSoldier(starsCount);
}

// Changes the count only: the card keeps its container and `isAtStart`.
void ButtonDragAndDrop::RemoveSoldier() {
    ProgressionManager* manager = ProgressionManager::Instance.Get();
    if (manager == nullptr) return;
    const campaign::SoldierPurchaseObject* card = Card();
    manager->SubstractSoldier(card != nullptr ? card->AssignedSoldier() : nullptr);
}

// With no level data, card or soldier, the button and marker stay as they were.
void ButtonDragAndDrop::SetCanBeUsedInLevel(std::shared_ptr<battle::LevelData> levelData) {
    const campaign::SoldierPurchaseObject* card = Card();
    if (!levelData || card == nullptr || !card->AssignedSoldier()) return;
    const auto& allowed = levelData->allowedSoldierTypes();
    const bool usable =
        std::find(allowed.begin(), allowed.end(), card->AssignedSoldier()->SoldierType()) != allowed.end();
    // Switches the button off but never on. SetCanBeDraggedIfAtHome writes the same field for a
    // card at home, so whichever runs last decides.
    if (!usable)
        if (engine::Button* button = GetComponent<engine::Button>()) button->interactable = false;
    if (engine::Object* marker = _cannotBeUsedInLevelSceneObject.Get()) marker->SetActive(!usable);
}

engine::Routine ButtonDragAndDrop::MoveToStartPosition() {
    for (;;) {
        // Fetched anew on each pass, since the reference may have become empty while the routine
        // was suspended.
        engine::RectTransform* rect = rectTransform.Get();
        if (rect == nullptr) co_return;
        const engine::Vector3 now = WorldPosition(*rect);
        if (engine::Vector3::Distance(now, startPosition) <= 0.1f) {
            PlaceAt(*rect, startPosition);
            co_return;
        }
        // The clamp stops a long frame from overshooting: 0.3 s at speed 5 gives 1.5, cut to 1,
        // which lands on the target.
        const float step = std::clamp(engine::Time::DeltaTime() * returnSpeed, 0.0f, 1.0f);
        PlaceAt(*rect, now + (startPosition - now) * step);
        co_await engine::NextFrame{};
    }
}

}  // namespace campaign
