#include "battle/buying/DragAndDrop.h"

#include <vector>

#include "battle/barracks/BaseBuilding.h"
#include "battle/points/PointScript.h"
#include "battle/popup/UIManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "frontend/AudioManager.h"

namespace battle {
namespace {

using frontend::AudioManager;

constexpr const char* kBuildingSlotTag = "BuildingSlot";
// The radius around the card's position in which barracks slots count as under it.
constexpr float kDropRadius = 0.1f;
// Screen distance (pixels) at which the returning card counts as home.
constexpr float kHomePixels = 0.01f;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void PlaySound(AudioManager::SoundType sound) {
    if (AudioManager::Instance) AudioManager::Instance->OnPlaySound(sound, nullptr, 0.0f);
}

void TellUi(bool dragged) {
    if (UIManager::Instance) UIManager::Instance->SomethingDragged(dragged);
}

/// The objects of the colliders overlapping the drop circle at `card`'s position, in the query's order,
/// leaving out the card's own (the box the pointer presses is always under the card: a drop on empty
/// ground must stay silent). Held by reference, since the drop's calls may change the scene.
std::vector<engine::Ref<engine::Object>> ObjectsUnder(const engine::Transform& card) {
    const engine::Vector3 at = card.Position();
    std::vector<engine::Ref<engine::Object>> objects;
    for (engine::Collider* hit : engine::Physics::OverlapCircle({at.x, at.y}, kDropRadius)) {
        const engine::Transform* own = &hit->GetObject().GetTransform();
        while (own != nullptr && own != &card) own = own->Parent();
        if (own == nullptr) objects.emplace_back(&hit->GetObject());
    }
    return objects;
}

}  // namespace

GW_REGISTER_COMPONENT(DragAndDrop);

void DragAndDrop::SetUp() {
    _soldierPurchaseObject = GetComponent<campaign::SoldierPurchaseObject>();
    startParent = GetTransform().Parent();
}

void DragAndDrop::LetGo() {
    if (!isDragging) return;
    isDragging = false;
    SOMETHING_IS_DRAGGED = false;
    TellUi(false);
}

void DragAndDrop::Press() {
    if (!_canBeDragged) return;
    // One routine moves a card: a press takes it out of its return. The card's home stays the one the
    // return was heading for; recording the half-way point would let every caught return move it.
    const bool caughtReturning = m_return.IsRunning();
    engine::StopRoutine(m_return);

    isDragging = true;
    // While the game is paused (frame time 0) a press keeps an earlier start position.
    constexpr float kUnrecorded = 1e-10f;
    if (!caughtReturning && (engine::Time::DeltaTime() != 0.0f || startPosition.SqrLength() < kUnrecorded))
        startPosition = GetTransform().Position();
    engine::Transform& root = GetTransform().Root();
    if (&root != &GetTransform()) GetTransform().SetParent(&root, true);
    PlaySound(AudioManager::SoundType::CLICK);
    if (campaign::SoldierPurchaseObject* card = _soldierPurchaseObject.Get())
        card->ActivateDraggableObjects(true);
    TellUi(true);
    SOMETHING_IS_DRAGGED = true;
}

void DragAndDrop::Drag() {
    if (!_canBeDragged) return;
    engine::Transform& own = GetTransform();
    if (engine::Camera* camera = engine::Camera::Main()) {
        const engine::Vector3 pointer =
            camera->ScreenToWorldPoint(engine::Input::GetPrimaryPointer().position);
        const engine::Vector3 at = own.Position();
        // Along the card's own axes, as the card has always moved; an unrotated card stays under the
        // pointer.
        own.Translate({pointer.x - at.x, pointer.y - at.y, 0.0f}, true);
    }
    bool overSlot = false;
    for (const engine::Ref<engine::Object>& object : ObjectsUnder(own))
        if (object && object->CompareTag(kBuildingSlotTag)) overSlot = true;
    Tint(overSlot ? _nearDropColor : kWhite);
}

void DragAndDrop::Release() {
    if (!_canBeDragged) return;
    TellUi(false);
    Tint(kWhite);
    if (campaign::SoldierPurchaseObject* card = _soldierPurchaseObject.Get())
        card->ActivateDraggableObjects(false);
    isDragging = false;

    const std::shared_ptr<SoldierTypeObject> type =
        _soldierPurchaseObject ? _soldierPurchaseObject->AssignedSoldier() : nullptr;
    bool slotFound = false;
    // Every barracks slot under the card is set up and charged on its own, and each hit has its sound:
    // overlapping slots cost the price once each, and the charge does not look at the total.
    for (const engine::Ref<engine::Object>& object : ObjectsUnder(GetTransform())) {
        if (object && object->CompareTag(kBuildingSlotTag)) {
            BaseBuilding* barracks = object->GetComponent<BaseBuilding>();
            if (barracks != nullptr && !type) {
                engine::Log::Error("DragAndDrop/Release: the card '" + Name() + "' has no soldier type",
                                   this);
            } else if (barracks != nullptr) {
                barracks->SetupBuildingWithSoldierTypeObject(type);
                if (PointScript::Instance)
                    PointScript::Instance->OnInvestPoints(type->PointsCost());
                else
                    engine::Log::Warning("DragAndDrop/Release: no PointScript to charge", this);
            }
            slotFound = true;
        }
        PlaySound(slotFound ? AudioManager::SoundType::STATIONED : AudioManager::SoundType::ERROR);
    }
    SOMETHING_IS_DRAGGED = false;
    StartReturn();
}

void DragAndDrop::StartReturn() {
    engine::StopRoutine(m_return);
    m_return = engine::StartRoutine(*this, MoveToStartPosition());
}

engine::Routine DragAndDrop::MoveToStartPosition() {
    engine::Transform& own = GetTransform();
    while (true) {
        const engine::Vector3 at = own.Position();
        if (engine::Vector2::Distance(WorldToCanvasPoint(at), WorldToCanvasPoint(startPosition)) <=
            kHomePixels) {
            own.SetPosition(startPosition);
            own.SetParent(startParent.Get(), true);
            co_return;
        }
        const engine::Vector3 flat{at.x, at.y, 0.0f};
        const engine::Vector3 goal{startPosition.x, startPosition.y, 0.0f};
        own.SetPosition(engine::Vector3::MoveTowards(flat, goal, returnSpeed * engine::Time::DeltaTime()));
        co_await engine::NextFrame();
    }
}

engine::Vector2 DragAndDrop::WorldToCanvasPoint(const engine::Vector3& worldPosition) {
    if (const engine::Camera* camera = engine::Camera::Main())
        return camera->WorldToScreenPoint(worldPosition);
    return {worldPosition.x, worldPosition.y};
}

void DragAndDrop::Tint(const engine::Color& color) {
    if (!_soldierPurchaseObject) return;
    if (engine::Image* picture = _soldierPurchaseObject->SoldierImage()) picture->color = color;
}

}  // namespace battle
