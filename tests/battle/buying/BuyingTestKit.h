#pragma once

// A level's buying side built in code: the pool field (pool, two registered barracks tagged
// "BuildingSlot", camera, audio) with the wallet, the drag manager of the UI, world cards lying under a
// "Level/Cards" parent and a buy button. The audio service has a clip for every sound these Parts play.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/buying/DragAndDrop.h"
#include "battle/buying/OnClickToPurchaseSoldierObject.h"
#include "battle/buying/PurchaseSoldierManager.h"
#include "battle/points/PointScript.h"
#include "battle/popup/UIManager.h"
#include "campaign/SoldierPurchaseObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/battle/pool/PoolTestKit.h"

namespace buytest {

using engine::Object;
using engine::Vector3;
using pooltest::kFrame;
using pooltest::PoolField;

inline const engine::Color kWhite{1, 1, 1, 1};
inline const engine::Color kNearDrop{0.2f, 1.0f, 0.2f, 1.0f};

/// A priced soldier type.
inline std::shared_ptr<battle::SoldierTypeObject> PricedType(const std::string& name, int price) {
    auto type = std::make_shared<battle::SoldierTypeObject>(battle::SoldierTypeObject::Values{
        .DisplayName = name,
        .PointsCost = price,
        .TrainingTime = 2,
        .SoldierType = battle::SoldierType::Swordsman,
        .Kind = battle::DamageKind::CloseRange,
        .DeactivatedSoldierTexture = pooltest::Picture(name + " grey"),
        .ActivatedSoldierTexture = pooltest::Picture(name + " full"),
    });
    type->SetName(name);
    return type;
}

/// Whether two positions are the same but for the rounding of a trip through the screen.
inline bool Near(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(a, b) < 1e-4f;
}

/// A world card and the parts of it a player sees.
struct Card {
    battle::DragAndDrop* drag = nullptr;
    campaign::SoldierPurchaseObject* card = nullptr;
    engine::Image* picture = nullptr;
    Object* dragOnly = nullptr;
    [[nodiscard]] Vector3 At() const { return drag->GetTransform().Position(); }
};

class BuyField {
public:
    explicit BuyField(int startPoints = 1000,
                      pooltest::PoolOptions options = {.slots = 3,
                                                       .picked = {"Crossbow 1", "Spearman 1"},
                                                       .barracks = 2})
        : field(options) {
        auto* audio = field.audio;
        audio->_buttonClickSounds = {pooltest::Clip("click")};
        audio->_stationedSolider = {pooltest::Clip("stationed")};
        audio->_buttonErroorSounds = {pooltest::Clip("error")};
        audio->_trainVillager = {pooltest::Clip("train villager")};

        std::vector<std::unique_ptr<Object>> roots;
        auto walletObject = Object::Make("Points");
        wallet = &walletObject->AddComponent<battle::PointScript>();
        wallet->pointsText = &walletObject->AddComponent<engine::Text>();
        wallet->_points = startPoints;
        roots.push_back(std::move(walletObject));
        auto ui = Object::Make("UI");
        uiManager = &ui->AddComponent<battle::UIManager>();
        uiManager->OnDragAction.Subscribe([this](bool dragged) { uiDrags.push_back(dragged); });
        roots.push_back(std::move(ui));
        auto level = Object::Make("Level");
        levelRoot = level.get();
        cardsParent = &level->AddChild(Object::Make("Cards"));
        roots.push_back(std::move(level));
        field.world.GetEngine().Adopt(std::move(roots));
        battle::DragAndDrop::SOMETHING_IS_DRAGGED = false;
    }
    BuyField(const BuyField&) = delete;
    BuyField& operator=(const BuyField&) = delete;

    /// A card for `type` lying at `at` under "Cards", with a 1 x 1 box the pointer presses.
    Card AddCard(const std::shared_ptr<battle::SoldierTypeObject>& type, Vector3 at, bool draggable = true) {
        Object& object =
            field.world.GetEngine().CreateObject("Card " + type->DisplayName(), &cardsParent->GetTransform());
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>().size = {1.0f, 1.0f};
        Card made;
        made.picture = &object.AddComponent<engine::Image>();
        made.dragOnly = &object.AddChild(Object::Make("Drag only"));
        made.card = &object.AddComponent<campaign::SoldierPurchaseObject>();
        made.card->_assignedSoldier = type;
        made.card->_soldierImage = made.picture;
        made.card->_onlyVisibleDuringDrag = made.dragOnly;
        made.drag = &object.AddComponent<battle::DragAndDrop>();
        made.drag->_nearDropColor = kNearDrop;
        made.drag->CanBeDragged(draggable);
        return made;
    }

    /// Presses the pointer on the card (one frame).
    void Press(const Card& card) {
        field.world.PointerDown(PoolField::Pixels(card.At()));
        Step();
    }
    /// Moves the held pointer to `at` (one frame).
    void DragTo(Vector3 at) {
        field.world.PointerMove(PoolField::Pixels(at));
        Step();
    }
    /// Releases the pointer where it is (one frame).
    void Release() {
        field.world.PointerUp(engine::Input::MousePosition());
        Step();
    }
    /// Press, drag to `at` and release.
    void DropAt(const Card& card, Vector3 at) {
        Press(card);
        DragTo(at);
        Release();
    }

    void Step(int frames = 1) { field.Step(frames); }
    void RunFor(double seconds) { field.world.RunFor(seconds, kFrame); }
    /// The sounds played, in order, without the pool's arrival sound.
    [[nodiscard]] static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const std::string& clip : PoolField::Sounds())
            if (clip != "villager arrives") out.push_back(clip);
        return out;
    }
    /// The type a barracks trains now, by name.
    [[nodiscard]] std::string BoundTo(int barracks) const {
        const auto& type = field.barracks[static_cast<std::size_t>(barracks)].building->TrainedSoldierType();
        return type ? type->DisplayName() : "<none>";
    }
    [[nodiscard]] Vector3 BarracksAt(int barracks) const {
        return field.barracks[static_cast<std::size_t>(barracks)].at;
    }

    PoolField field;
    battle::PointScript* wallet = nullptr;
    battle::UIManager* uiManager = nullptr;
    Object* levelRoot = nullptr;
    Object* cardsParent = nullptr;  ///< "Level/Cards"
    std::vector<bool> uiDrags;      ///< what the drag manager of the UI was told, in order
};

}  // namespace buytest
