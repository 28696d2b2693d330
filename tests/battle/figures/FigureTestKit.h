#pragma once

// A small battlefield for the figure and popup tests, built in code: a main camera over a 10 x 10 field
// (1000 x 1000 pixels, 100 pixels a world unit, the origin at the screen's centre), the audio service
// with one clip per sound kind named after the kind, the soldier pool with four slots, the chooser popup
// on its canvas (three choose buttons wired to their ChooseButtonScript, the remove button's press and
// release wired to the popup, the hold fill and three pips), the range-circle manager, the tap input and
// figures on their own layer. Soldier types: a crossbow chain of three levels, a spearman and a
// barricade without a unit template, each level with a unit template of its own name.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/figures/ClickAblePoolSoldier.h"
#include "battle/figures/InputSoldierManager.h"
#include "battle/pool/PoolScript.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/popup/ChooseButtonScript.h"
#include "battle/popup/UIManager.h"
#include "battle/units/BaseUnit.h"
#include "battle/units/RangeCircle.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/PersistentCall.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectTransform.h"
#include "frontend/AudioManager.h"

namespace figuretest {

using battle::ActivateWithPoolFigureScript;
using battle::BaseUnit;
using battle::ChooseBetweenPoolSoldiersScript;
using battle::ChooseButtonScript;
using battle::PoolScript;
using battle::SoldierType;
using battle::SoldierTypeObject;
using engine::Object;
using engine::Vector2;
using engine::Vector3;
using Type = std::shared_ptr<SoldierTypeObject>;

// Quarters of a second are exact in float and double.
constexpr double kFrame = 0.25;
constexpr int kFigureLayer = 8;

/// What the four slots hold when nothing waits.
inline const std::vector<std::string> kEmptyPool = {"Empty slot", "Empty slot", "Empty slot", "Empty slot"};

/// Runs of a bool event list: the values it received, in order.
class RecordingBoolEvent final : public VeskEngine::Events::IBoolEvent {
public:
    explicit RecordingBoolEvent(std::shared_ptr<std::vector<bool>> values) : m_values(std::move(values)) {}
    void Execute(engine::Transform* /*emitter*/, bool value) override { m_values->push_back(value); }

private:
    std::shared_ptr<std::vector<bool>> m_values;
};

/// Runs of a plain event list, by emitter name.
class RecordingEvent final : public VeskEngine::Events::IEvent {
public:
    explicit RecordingEvent(std::shared_ptr<std::vector<std::string>> runs) : m_runs(std::move(runs)) {}
    void Execute(engine::Transform* emitter) override {
        m_runs->push_back(emitter != nullptr ? emitter->Name() : "(none)");
    }

private:
    std::shared_ptr<std::vector<std::string>> m_runs;
};

/// An event that runs a function (to look at the field at the moment a list runs).
class CallbackEvent final : public VeskEngine::Events::IEvent {
public:
    explicit CallbackEvent(std::function<void()> call) : m_call(std::move(call)) {}
    void Execute(engine::Transform* /*emitter*/) override { m_call(); }

private:
    std::function<void()> m_call;
};

/// Options of one figure.
struct FigureOptions {
    bool startBroken = true;
    float radius = 0.5f;
    /// Where the popup opens, relative to the figure.
    Vector3 popupPoint{0.0f, 1.5f, 0.0f};
    int layer = kFigureLayer;
};

class Field {
public:
    /// `inputFirst`: the tap input comes before the popup in the scene.
    explicit Field(bool inputFirst = false) {
        engine::Input::SetScreenSize(1000, 1000);
        MakeTypes();
        MakeCamera();
        MakeAudio();
        if (inputFirst) MakeInput();
        MakePopup();
        MakePool();
        ui = &world.Create("UI Manager").AddComponent<battle::UIManager>();
        if (!inputFirst) MakeInput();
    }
    ~Field() { engine::Input::Reset(); }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    /// A figure at `at` accepting `accepted` in that order: a circle collider on the figure layer, its
    /// picture on a child (a PoolSoldier with both sprite renderers) and its popup point on another.
    ActivateWithPoolFigureScript& AddFigure(const std::string& name, Vector3 at, std::vector<Type> accepted,
                                            FigureOptions options = {}) {
        std::unique_ptr<Object> root = Object::Make(name);
        root->SetLayer(options.layer);
        root->GetTransform().SetPosition(at);
        root->AddComponent<engine::CircleCollider>().radius = options.radius;
        Object& picture = root->AddChild(Object::Make(name + " Picture"));
        auto& slot = picture.AddComponent<battle::PoolSoldier>();
        slot._activatedImage = &picture.AddComponent<engine::SpriteRenderer>();
        slot._deactivatedImage = &picture.AddComponent<engine::SpriteRenderer>();
        slot._assignedSoldierTypeObject = types.empty;
        Object& point = root->AddChild(Object::Make(name + " Popup point"));
        point.GetTransform().SetLocalPosition(options.popupPoint);
        auto& figure = root->AddComponent<ActivateWithPoolFigureScript>();
        figure._poolSoldier = &slot;
        figure._uiTransform = &point.GetTransform();
        figure._startBroken = options.startBroken;
        figure._soldierTypeObjectList = std::move(accepted);
        Adopt(std::move(root));
        return figure;
    }

    /// Puts `type` into slot `index` as the pool does with an arrival.
    void PutInSlot(std::size_t index, const Type& type) {
        slots.at(index)->EnableThisSoldierType(type, true);
    }
    /// The held type of every slot, by asset name.
    [[nodiscard]] std::vector<std::string> Slots() const {
        std::vector<std::string> names;
        for (const battle::PoolSoldier* slot : slots)
            names.push_back(slot->ActiveSoldier() ? slot->ActiveSoldier()->Name() : "(none)");
        return names;
    }

    /// Where a world point is on the screen.
    [[nodiscard]] static Vector2 Screen(Vector3 at) { return engine::Camera::Main()->WorldToScreenPoint(at); }
    /// A press at `at` in one frame and its release in the next.
    void Tap(Vector3 at) {
        world.PointerDown(Screen(at));
        world.Step(kFrame);
        world.PointerUp(Screen(at));
        world.Step(kFrame);
    }
    /// A press on the UI element in one frame and its release in the next: a click on it.
    void Click(const engine::Component& element) {
        const Vector2 at = element.GetComponent<engine::RectTransform>()->ScreenRect().Center();
        world.PointerDown(at);
        world.Step(kFrame);
        world.PointerUp(at);
        world.Step(kFrame);
    }

    /// The sounds played since the last call, by kind.
    [[nodiscard]] std::vector<std::string> Sounds() {
        std::vector<std::string> kinds;
        for (const auto& played : engine::AudioSystem::Get().History()) kinds.push_back(played.clip);
        engine::AudioSystem::Get().ClearHistory();
        return kinds;
    }

    /// Which choose buttons are shown, with the type each shows, as "0:Crossbow L1 1:Spearman".
    [[nodiscard]] std::string ChooseButtons() const {
        std::string out;
        for (std::size_t i = 0; i < chooseButtons.size(); ++i) {
            if (!chooseButtons[i]->GetObject().ActiveSelf()) continue;
            const auto& shown = pictures[i]->SoldierTypeObject;
            if (!out.empty()) out += ' ';
            out += std::to_string(i) + ":" + (shown ? shown->Name() : "(none)");
        }
        return out;
    }
    [[nodiscard]] bool RemoveShown() const { return removeButton->GetObject().ActiveSelf(); }
    /// The pips shown, "U" in the reached colour and "n" in the other, as "UUn".
    [[nodiscard]] std::string Pips() const {
        std::string out;
        for (const Object* pip : pips) {
            if (!pip->ActiveSelf()) {
                out += '-';
                continue;
            }
            const engine::Color color = pip->GetComponent<engine::Image>()->color;
            out += color == popup->m_colorUnlocked ? 'U' : 'n';
        }
        return out;
    }

    /// The living unit standing on `figure` (its first child with a BaseUnit that has not died and is not
    /// being removed), or nullptr.
    [[nodiscard]] static BaseUnit* UnitOn(const ActivateWithPoolFigureScript& figure) {
        for (const auto& child : figure.GetObject().Children()) {
            auto* unit = child->GetComponent<BaseUnit>();
            if (unit != nullptr && !unit->UnitIsDead() && !child->IsBeingDestroyed()) return unit;
        }
        return nullptr;
    }
    /// The names of the units on `figure`, those on their way out included.
    [[nodiscard]] static std::vector<std::string> ChildUnits(const ActivateWithPoolFigureScript& figure) {
        std::vector<std::string> names;
        for (const auto& child : figure.GetObject().Children())
            if (child->GetComponent<BaseUnit>() != nullptr) names.push_back(child->Name());
        return names;
    }

    /// Takes a tree into the scene, waking it.
    void Adopt(std::unique_ptr<Object> root) {
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(root));
        world.GetEngine().Adopt(std::move(roots));
    }

    // Declared before the world so that it outlives it: the level holds its assets and copies of its
    // templates.
    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    engine::ContentLoader loader{files};
    engine::testing::World world;

    struct Types {
        Type empty, villager, xbow1, xbow2, xbow3, spear, wall;
    } types;

    PoolScript* pool = nullptr;
    std::vector<battle::PoolSoldier*> slots;
    ChooseBetweenPoolSoldiersScript* popup = nullptr;
    engine::Button* removeButton = nullptr;
    engine::Image* holdFill = nullptr;
    std::vector<Object*> pips;
    std::vector<engine::Button*> chooseButtons;
    std::vector<ChooseButtonScript*> chooseScripts;
    std::vector<battle::ClickAblePoolSoldier*> pictures;
    battle::UIManager* ui = nullptr;
    battle::InputSoldierManager* input = nullptr;
    frontend::AudioManager* audio = nullptr;

private:
    // The soldier types as a level's content holds them: each level of the crossbow chain points at the
    // next and back at the first, every type but the empty slot, the villager and the broken wall has a
    // unit template of its own (a BaseUnit with a range circle on a child) and a full and a greyed picture.
    void MakeTypes() {
        struct Soldier {
            Type* type;
            std::string path, name, fields;
            bool unit;
        };
        const std::string toXbow2 = R"("NextUpgradeSoldier": {"asset": "soldiers/xbow-2"})";
        const std::string toXbow3 = R"("NextUpgradeSoldier": {"asset": "soldiers/xbow-3"})";
        const std::string toXbow1 = R"("BaseUpgradeSoldier": {"asset": "soldiers/xbow-1"})";
        const Soldier soldiers[] = {
            {&types.empty, "empty", "Empty slot", R"("SoldierType": "Disabled", "Health": 5, "MaxLevel": 1)",
             false},
            {&types.villager, "villager", "Villager",
             R"("SoldierType": "Untrained", "Health": 5, "MaxLevel": 1)", false},
            {&types.xbow1, "xbow-1", "Crossbow L1",
             R"("SoldierType": "Crossbow", "Health": 5, "Level": 1, "MaxLevel": 3, )" + toXbow2, true},
            {&types.xbow2, "xbow-2", "Crossbow L2",
             R"("SoldierType": "Crossbow", "Health": 8, "Level": 2, "MaxLevel": 3, )" + toXbow3 + ", " +
                 toXbow1,
             true},
            {&types.xbow3, "xbow-3", "Crossbow L3",
             R"("SoldierType": "Crossbow", "Health": 5, "Level": 3, "MaxLevel": 3, )" + toXbow1, true},
            {&types.spear, "spear", "Spearman", R"("SoldierType": "Spearman", "Health": 5, "MaxLevel": 1)",
             true},
            {&types.wall, "wall", "Broken wall", R"("SoldierType": "Barrikade", "Health": 5, "MaxLevel": 1)",
             false},
        };
        for (const Soldier& s : soldiers) {
            std::string fields = s.fields;
            if (s.unit) {
                fields += R"(, "Template": {"template": "units/)" + s.path + R"("},
                    "ActivatedSoldierTexture": {"asset": "sprites/)" +
                          s.path + R"("},
                    "DeactivatedSoldierTexture": {"asset": "sprites/)" +
                          s.path + R"(-greyed"})";
                files->Add("assets/sprites/" + s.path + ".json", R"({"type": "Sprite"})");
                files->Add("assets/sprites/" + s.path + "-greyed.json", R"({"type": "Sprite"})");
                files->Add("templates/units/" + s.path + ".json",
                           R"({"name": ")" + s.name +
                               R"(", "components": [{"type": "BaseUnit", "m_rangeCircle":
                               {"object": ")" +
                               s.name + R"(/Range", "component": "RangeCircle"}}],
                               "children": [{"name": "Range", "components": [{"type": "LineRenderer"},
                               {"type": "RangeCircle"}]}]})");
            }
            files->Add("assets/soldiers/" + s.path + ".json",
                       R"({"type": "SoldierTypeObject", "Kind": "None", )" + fields + "}");
        }
        for (const Soldier& s : soldiers) {
            auto loaded = loader.LoadAsset<SoldierTypeObject>("soldiers/" + s.path);
            EXPECT_TRUE(loaded.value) << loaded.error;
            if (loaded.value) loaded.value->SetName(s.name);
            *s.type = loaded.value;
        }
    }

    void MakeInput() {
        input = &world.Create("Input").AddComponent<battle::InputSoldierManager>();
        input->_layerMask = (1u << kFigureLayer) | (1u << engine::Physics::IgnoreRaycastLayer);
    }

    void MakeCamera() {
        Object& object = world.Create("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        object.AddComponent<engine::Camera>().orthographicSize = 5.0f;
    }

    void MakeAudio() {
        std::unique_ptr<Object> root = Object::Make("Audio");
        auto& source = root->AddChild(Object::Make("UI source")).AddComponent<engine::AudioSource>();
        auto& manager = root->AddComponent<frontend::AudioManager>();
        manager._UiAudioSource = &source;
        auto clip = [](const char* kind) {
            auto made = std::make_shared<engine::AudioClip>();
            made->SetName(kind);
            made->length = 0.5f;
            return frontend::ClipList{made};
        };
        manager._showSounds = clip("SHOW");
        manager._hideSounds = clip("HIDE");
        manager._buttonErroorSounds = clip("ERROR");
        manager._stationedSolider = clip("STATIONED");
        manager._villagerOverTime = clip("VILLAGEROVERTIME");
        audio = &manager;
        Adopt(std::move(root));
    }

    // The popup on its canvas, laid out around its pivot: the remove button left, the three choose
    // buttons in a row right of it, each 60 pixels wide.
    void MakePopup() {
        std::unique_ptr<Object> canvas = Object::Make("Canvas");
        canvas->AddComponent<engine::Canvas>();
        Object& panel = canvas->AddChild(Object::Make("Popup"));
        auto& panelRect = panel.AddComponent<engine::RectTransform>();
        panelRect.SetSizeDelta({300.0f, 60.0f});
        auto& chooser = panel.AddComponent<ChooseBetweenPoolSoldiersScript>();
        chooser.m_colorUnlocked = engine::Color{1.0f, 0.8f, 0.0f, 1.0f};
        chooser.m_notUnlocked = engine::Color{0.3f, 0.3f, 0.3f, 1.0f};

        auto element = [](Object& parent, const std::string& name, Vector2 at) -> Object& {
            Object& made = parent.AddChild(Object::Make(name));
            auto& rect = made.AddComponent<engine::RectTransform>();
            rect.SetAnchoredPosition(at);
            rect.SetSizeDelta({50.0f, 50.0f});
            return made;
        };
        Object& remove = element(panel, "Remove", {-120.0f, 0.0f});
        removeButton = &remove.AddComponent<engine::Button>();
        auto& trigger = remove.AddComponent<engine::PointerTrigger>();
        holdFill = &remove.AddChild(Object::Make("Hold fill")).AddComponent<engine::Image>();
        chooser._removeButton = removeButton;
        chooser._removeHoldFillImage = holdFill;
        for (int level = 1; level <= 3; ++level) {
            Object& pip = panel.AddChild(Object::Make("Level " + std::to_string(level)));
            pip.AddComponent<engine::Image>();
            pips.push_back(&pip);
        }
        chooser._goLevel1 = pips[0];
        chooser._goLevel2 = pips[1];
        chooser._goLevel3 = pips[2];
        for (int i = 0; i < 3; ++i) {
            Object& button = element(panel, "Choose " + std::to_string(i), {-40.0f + 60.0f * i, 0.0f});
            auto& control = button.AddComponent<engine::Button>();
            auto& script = button.AddComponent<ChooseButtonScript>();
            script.ChooseBetweenPoolSoldiersScript = &chooser;
            Object& picture = button.AddChild(Object::Make("Picture " + std::to_string(i)));
            auto& clickable = picture.AddComponent<battle::ClickAblePoolSoldier>();
            clickable._activatedUiImage = &picture.AddComponent<engine::Image>();
            chooser._soldierChoosers.push_back({&control, &clickable});
            chooseButtons.push_back(&control);
            chooseScripts.push_back(&script);
            pictures.push_back(&clickable);
        }
        popup = &chooser;
        Adopt(std::move(canvas));

        // Wired as content wires them, once the objects are in the scene.
        for (std::size_t i = 0; i < chooseButtons.size(); ++i)
            chooseButtons[i]->onClick.Add(*engine::PersistentCall::Bind(*chooseScripts[i], "AssignSoldier"));
        trigger.onPointerDown.Add(*engine::PersistentCall::Bind(*popup, "OnRemovePointerDown"));
        trigger.onPointerUp.Add(*engine::PersistentCall::Bind(*popup, "OnRemovePointerUp"));
    }

    void MakePool() {
        std::unique_ptr<Object> root = Object::Make("Pool");
        for (int i = 0; i < 4; ++i) {
            Object& slotObject = root->AddChild(Object::Make("Slot " + std::to_string(i)));
            auto& slot = slotObject.AddComponent<battle::PoolSoldier>();
            slot._assignedSoldierTypeObject = types.empty;
            slots.push_back(&slot);
        }
        auto& made = root->AddComponent<PoolScript>();
        for (battle::PoolSoldier* slot : slots) made._poolSoldiers.emplace_back(slot);
        made._disabledSoldier = types.empty;
        made._untrainedSoldier = types.villager;
        made._chooseBetweenPoolSoldiersScript = popup;
        // No villager arrives by the timer during a test.
        made._spawnEverySeconds = 100000.0f;
        pool = &made;
        Adopt(std::move(root));
    }
};

}  // namespace figuretest
