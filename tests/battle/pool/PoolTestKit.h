#pragma once

// A level's soldier side built in code for the pool, barracks and hint tests: the pool with its slots,
// slider, fast-forward switch and hint markers, the spawner holding the level's picked types, barracks
// under one parent, the menus with a start panel, the audio service and a main camera for taps. Every
// object is built before any wakes, then adopted in one go, so the game's execution order applies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "battle/barracks/BaseBuilding.h"
#include "battle/hints/HighlightComponent.h"
#include "battle/hints/HighlightManager.h"
#include "battle/match/FastForward.h"
#include "battle/match/MenuManager.h"
#include "battle/pool/PoolScript.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/popup/ChooseButtonScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/LevelData.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/AudioManager.h"

namespace pooltest {

using battle::BaseBuilding;
using battle::HighlightComponent;
using battle::PoolScript;
using battle::PoolSoldier;
using battle::SoldierType;
using battle::SoldierTypeObject;
using battle::TrainingStatus;
using engine::Object;
using Type = std::shared_ptr<SoldierTypeObject>;
using TypeList = std::vector<Type>;

// Quarters are exact in float and double, so frame counts come out the same on every machine.
constexpr double kFrame = 0.25;

inline std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetName(name);
    return sprite;
}

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->SetName(name);
    clip->length = 1.0f;
    return clip;
}

/// A soldier type named `name` with a full and a greyed picture of its name.
inline Type MakeType(const std::string& name, SoldierType kind,
                     battle::DamageKind damageKind = battle::DamageKind::Range, int trainingTime = 2,
                     int level = 1) {
    auto type = std::make_shared<SoldierTypeObject>(SoldierTypeObject::Values{
        .DisplayName = name,
        .TrainingTime = trainingTime,
        .SoldierType = kind,
        .Kind = damageKind,
        .DeactivatedSoldierTexture = Picture(name + " grey"),
        .ActivatedSoldierTexture = Picture(name + " full"),
    });
    type->SetName(name);
    type->Level = level;
    return type;
}

/// Sets an asset link of a soldier type the way the content loader does, by its field name.
struct LinkSetter {
    std::string_view name;
    Type value;
    template <class T>
    void operator()(std::string_view field, T& member) {
        if constexpr (std::is_same_v<T, Type>)
            if (field == name) member = value;
    }
};
inline void Link(SoldierTypeObject& type, std::string_view field, Type value) {
    LinkSetter setter{field, std::move(value)};
    type.Reflect(setter);
}

/// The soldier types of these tests: the villager, the empty slot, a crossbow chain of three levels, a
/// spearman and a swordsman.
struct Types {
    Type villager = MakeType("Villager", SoldierType::Untrained);
    Type empty = MakeType("Empty", SoldierType::Disabled);
    Type crossbow1 = MakeType("Crossbow 1", SoldierType::Crossbow, battle::DamageKind::Range, 2, 1);
    Type crossbow2 = MakeType("Crossbow 2", SoldierType::Crossbow, battle::DamageKind::Range, 2, 2);
    Type crossbow3 = MakeType("Crossbow 3", SoldierType::Crossbow, battle::DamageKind::Range, 2, 3);
    Type spear1 = MakeType("Spearman 1", SoldierType::Spearman, battle::DamageKind::CloseRange, 4);
    Type sword1 = MakeType("Swordsman 1", SoldierType::Swordsman, battle::DamageKind::CloseRange, 4);

    Types() {
        Link(*crossbow1, "NextUpgradeSoldier", crossbow2);
        Link(*crossbow2, "NextUpgradeSoldier", crossbow3);
        Link(*crossbow2, "BaseUpgradeSoldier", crossbow1);
        Link(*crossbow3, "BaseUpgradeSoldier", crossbow1);
    }
    ~Types() {
        // The chain links each other both ways; undone so that the assets are freed.
        for (const Type& type : {crossbow1, crossbow2, crossbow3}) {
            Link(*type, "NextUpgradeSoldier", nullptr);
            Link(*type, "BaseUpgradeSoldier", nullptr);
        }
    }
    Types(const Types&) = delete;
    Types& operator=(const Types&) = delete;
};

/// What a test's level holds.
struct PoolOptions {
    int slots = 3;                          ///< slots, each starting with the empty-slot type...
    std::vector<std::string> startsWith{};  ///< ...or, by place, the type of this name ("" for empty)
    float interval = 100.0f;                ///< the villager interval, long enough to keep out of the way
    std::vector<std::string> picked{};      ///< the level's picked types, by name
    bool levelData = true;                  ///< the spawner holds the level
    int barracks = 0;                       ///< barracks under one parent, in sibling order
    int fieldMarkers = 2;                   ///< hint markers at the buy controls and the time bar
    bool startPanel = false;                ///< the menus hold the level still behind a start panel
};

/// One barracks and the parts of it a player sees.
struct Barracks {
    BaseBuilding* building = nullptr;
    engine::Animator* animator = nullptr;
    VeskEngine::Localization::LocalizedTextLabel* caption = nullptr;
    engine::Image* bar = nullptr;
    engine::Image* barBehind = nullptr;
    Object* training = nullptr;
    Object* notWorking = nullptr;
    Object* dropMarker = nullptr;
    Object* towerSign = nullptr;
    Object* meleeSign = nullptr;
    engine::SpriteRenderer* house = nullptr;
    HighlightComponent* marker = nullptr;
    engine::Vector3 at;
};

class PoolField {
public:
    explicit PoolField(PoolOptions options = {}) {
        engine::Input::SetScreenSize(800, 600);
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(MakeCamera());
        roots.push_back(MakeAudio());
        roots.push_back(MakeSpawner(options));
        roots.push_back(MakeHints(options));
        roots.push_back(MakeChooser());
        roots.push_back(MakePool(options));
        roots.push_back(MakeMenus(options));
        if (options.barracks > 0) roots.push_back(MakeBarracks(options));
        world.GetEngine().Adopt(std::move(roots));
        pool->OnNewSoldierTrained.Subscribe([this] { ++changes; });
    }
    PoolField(const PoolField&) = delete;
    PoolField& operator=(const PoolField&) = delete;

    /// The type of this name among `types`.
    [[nodiscard]] Type Named(const std::string& name) const {
        for (const Type& type : {types.villager, types.empty, types.crossbow1, types.crossbow2,
                                 types.crossbow3, types.spear1, types.sword1})
            if (type->DisplayName() == name) return type;
        ADD_FAILURE() << "no type " << name;
        return nullptr;
    }
    [[nodiscard]] TypeList List(const std::vector<std::string>& names) const {
        TypeList out;
        for (const std::string& name : names) out.push_back(Named(name));
        return out;
    }
    static std::string Names(const TypeList& list) {
        std::string out;
        for (const Type& type : list)
            out += (out.empty() ? "" : ", ") + (type ? type->DisplayName() : "<none>");
        return "[" + out + "]";
    }

    /// The choose buttons the chooser popup shows, in order: a type choice's "Crossbow 1", an upgrade's
    /// "Crossbow 1 -> Crossbow 2" (the stationed type whose chain pays, then the type it stations).
    [[nodiscard]] std::vector<std::string> ChooserButtons() const {
        std::vector<std::string> out;
        for (const battle::ChooseButtonScript* button : chooseButtons) {
            if (!button->GetObject().ActiveSelf()) continue;
            const std::string placed = button->SoldierObject ? button->SoldierObject->DisplayName() : "?";
            const std::string paid =
                button->RemoveFromPoolSoldier ? button->RemoveFromPoolSoldier->DisplayName() : "?";
            out.push_back(paid == placed ? placed : paid + " -> " + placed);
        }
        return out;
    }
    /// Where the chooser popup stands on the screen.
    [[nodiscard]] engine::Vector2 ChooserAt() const {
        return chooser->GetComponent<engine::RectTransform>()->ScreenPosition();
    }

    /// The slots as the player sees them, in order: a type's name, "-" for a free slot.
    [[nodiscard]] std::string Slots() const {
        std::string out;
        for (const PoolSoldier* slot : slots) {
            const Type& held = slot->ActiveSoldier();
            const std::string name = !held                                          ? "?"
                                     : held->SoldierType() == SoldierType::Disabled ? "-"
                                                                                    : held->DisplayName();
            out += (out.empty() ? "" : " | ") + name;
        }
        return out;
    }
    /// Puts types in the slots by name, as trained soldiers arrive: "" leaves a slot free, "?" gives it
    /// no type at all.
    void Fill(const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string name = i < names.size() ? names[i] : "";
            slots[i]->EnableThisSoldierType(name == "?"    ? nullptr
                                            : name.empty() ? types.empty
                                                           : Named(name),
                                            true);
        }
    }

    /// The sounds the audio service started, in order (the music left out).
    [[nodiscard]] static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& played : engine::AudioSystem::Get().History())
            if (played.clip != "level music") out.push_back(played.clip);
        return out;
    }
    /// Which hint markers are shown now: "pool", "buy", "time", "barracks 0", ...
    [[nodiscard]] std::string MarkersShown() const {
        std::string out;
        auto add = [&out](const HighlightComponent* marker, const std::string& name) {
            if (marker != nullptr && marker->GetObject().ActiveSelf()) out += (out.empty() ? "" : " ") + name;
        };
        add(poolMarker, "pool");
        for (std::size_t i = 0; i < fieldMarkers.size(); ++i) add(fieldMarkers[i], i == 0 ? "buy" : "time");
        for (std::size_t i = 0; i < barracks.size(); ++i)
            add(barracks[i].marker, "barracks " + std::to_string(i));
        return out;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    /// Presses and releases the pointer on a barracks (a press on its collider is the tap).
    void Tap(const Barracks& target) {
        const engine::Vector2 at = Pixels(target.at);
        world.PointerDown(at);
        world.Step(kFrame);
        world.PointerUp(at);
        world.Step(kFrame);
    }
    static engine::Vector2 Pixels(engine::Vector3 world) {
        // The camera shows 10 units of height on 600 pixels, centred on the origin.
        return {400.0f + world.x * 60.0f, 300.0f + world.y * 60.0f};
    }

    engine::testing::World world;
    Types types;

    PoolScript* pool = nullptr;
    battle::FastForward* fastForward = nullptr;
    std::vector<PoolSoldier*> slots;
    std::vector<engine::Animator*> slotAnimators;
    engine::Slider* slider = nullptr;
    battle::HighlightManager* hints = nullptr;
    HighlightComponent* poolMarker = nullptr;
    std::vector<HighlightComponent*> fieldMarkers;
    battle::SpawnManager* spawner = nullptr;
    std::shared_ptr<battle::LevelData> level = std::make_shared<battle::LevelData>();
    battle::MenuManager* menu = nullptr;
    Object* startPanel = nullptr;
    frontend::AudioManager* audio = nullptr;
    Object* barracksParent = nullptr;
    std::vector<Barracks> barracks;

    int changes = 0;         ///< OnNewSoldierTrained, since the level woke
    int buildingsAdded = 0;  ///< OnAddBuildingAction, from the first wake on
    battle::ChooseBetweenPoolSoldiersScript* chooser = nullptr;
    std::vector<battle::ChooseButtonScript*> chooseButtons;

private:
    // The chooser popup the pool opens, with three choose buttons.
    std::unique_ptr<Object> MakeChooser() {
        auto canvas = Object::Make("Canvas");
        canvas->AddComponent<engine::Canvas>();
        Object& panel = canvas->AddChild(Object::Make("Chooser"));
        panel.AddComponent<engine::RectTransform>();
        chooser = &panel.AddComponent<battle::ChooseBetweenPoolSoldiersScript>();
        for (int i = 0; i < 3; ++i) {
            Object& button = panel.AddChild(Object::Make("Choose " + std::to_string(i)));
            button.AddComponent<engine::RectTransform>();
            auto& control = button.AddComponent<engine::Button>();
            auto& script = button.AddComponent<battle::ChooseButtonScript>();
            script.ChooseBetweenPoolSoldiersScript = chooser;
            chooser->_soldierChoosers.push_back({&control, nullptr});
            chooseButtons.push_back(&script);
        }
        return canvas;
    }

    static std::unique_ptr<Object> MakeCamera() {
        auto camera = Object::Make("Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition({0, 0, -10.0f});
        camera->AddComponent<engine::Camera>().orthographicSize = 5.0f;
        return camera;
    }

    std::unique_ptr<Object> MakeAudio() {
        auto object = Object::Make("Audio");
        auto& source = object->AddChild(Object::Make("UI")).AddComponent<engine::AudioSource>();
        auto& music = object->AddChild(Object::Make("Music")).AddComponent<engine::AudioSource>();
        auto& fading = object->AddChild(Object::Make("Music 2")).AddComponent<engine::AudioSource>();
        audio = &object->AddComponent<frontend::AudioManager>();
        audio->_UiAudioSource = &source;
        audio->_mainMusicAudioSource = &music;
        audio->_mainMusicAudioSourceForFading = &fading;
        audio->_levelMusic = Clip("level music");
        audio->_villagerOverTime = {Clip("villager arrives")};
        return object;
    }

    std::unique_ptr<Object> MakeSpawner(const PoolOptions& options) {
        auto object = Object::Make("Spawner");
        level->SetName("level");
        level->_pickedSoldiers = List(options.picked);
        spawner = &object->AddComponent<battle::SpawnManager>();
        if (options.levelData) spawner->_levelData = level;
        spawner->m_bTriggerStartSpawnExternal = true;
        return object;
    }

    std::unique_ptr<Object> MakeHints(const PoolOptions& options) {
        auto object = Object::Make("Hints");
        hints = &object->AddComponent<battle::HighlightManager>();
        poolMarker = &object->AddChild(Object::Make("Pool marker")).AddComponent<HighlightComponent>();
        hints->m_highlightablePool = poolMarker;
        for (int i = 0; i < options.fieldMarkers; ++i) {
            auto& marker = object->AddChild(Object::Make(i == 0 ? "Buy marker" : "Time marker"))
                               .AddComponent<HighlightComponent>();
            fieldMarkers.push_back(&marker);
            hints->m_listHighlightablesEmptyFields.emplace_back(&marker);
        }
        return object;
    }

    std::unique_ptr<Object> MakePool(const PoolOptions& options) {
        auto object = Object::Make("Pool");
        pool = &object->AddComponent<PoolScript>();
        pool->OnAddBuildingAction.Subscribe([this] { ++buildingsAdded; });
        fastForward = &object->AddComponent<battle::FastForward>();
        pool->_spawnEverySeconds = options.interval;
        pool->_untrainedSoldier = types.villager;
        pool->_disabledSoldier = types.empty;
        pool->m_highlightManager = hints;
        pool->_chooseBetweenPoolSoldiersScript = chooser;
        slider = &object->AddChild(Object::Make("Next villager")).AddComponent<engine::Slider>();
        pool->nextSpawnGraphSlider = slider;
        for (int i = 0; i < options.slots; ++i) {
            Object& slotObject = object->AddChild(Object::Make("Slot " + std::to_string(i)));
            auto& slot = slotObject.AddComponent<PoolSoldier>();
            slot._activatedImage = &slotObject.AddComponent<engine::SpriteRenderer>();
            slot._deactivatedImage = &slotObject.AddComponent<engine::SpriteRenderer>();
            auto& animator = slotObject.AddComponent<engine::Animator>();
            animator.parameters = {{"Active", engine::AnimatorParameterType::Trigger},
                                   {"Deactive", engine::AnimatorParameterType::Trigger}};
            slot._animator = &animator;
            const std::size_t place = static_cast<std::size_t>(i);
            slot._assignedSoldierTypeObject =
                place < options.startsWith.size() && !options.startsWith[place].empty()
                    ? Named(options.startsWith[place])
                    : types.empty;
            slots.push_back(&slot);
            slotAnimators.push_back(&animator);
            pool->_poolSoldiers.emplace_back(&slot);
        }
        return object;
    }

    std::unique_ptr<Object> MakeMenus(const PoolOptions& options) {
        auto object = Object::Make("Menus");
        menu = &object->AddComponent<battle::MenuManager>();
        menu->m_bPauseGameAtStart = !options.startPanel;
        startPanel = &object->AddChild(Object::Make("Start panel"));
        menu->_startUiSceneObject = startPanel;
        return object;
    }

    std::unique_ptr<Object> MakeBarracks(const PoolOptions& options) {
        auto parent = Object::Make("Barracks");
        barracksParent = parent.get();
        for (int i = 0; i < options.barracks; ++i) {
            Barracks b;
            b.at = {-3.0f + 2.0f * static_cast<float>(i), 3.0f, 0.0f};
            Object& object = parent->AddChild(Object::Make("Barracks " + std::to_string(i)));
            object.SetTag("BuildingSlot");
            object.GetTransform().SetPosition(b.at);
            object.AddComponent<engine::BoxCollider>().size = {1.0f, 1.0f};
            b.building = &object.AddComponent<BaseBuilding>();
            b.house = &object.AddComponent<engine::SpriteRenderer>();
            b.house->sprite = Picture("plain house");
            b.building->_rendererBaracksImage = b.house;
            b.building->_backgroundImages = {{Picture("tower house"), battle::DamageKind::Range},
                                             {Picture("melee house"), battle::DamageKind::CloseRange},
                                             {Picture("tower house, flags"), battle::DamageKind::Range}};
            b.animator = &object.AddComponent<engine::Animator>();
            b.animator->parameters = {{"Clickable", engine::AnimatorParameterType::Bool}};
            b.building->_animator = b.animator;

            Object& caption = object.AddChild(Object::Make("Caption"));
            caption.AddComponent<engine::Text>();
            b.caption = &caption.AddComponent<VeskEngine::Localization::LocalizedTextLabel>();
            b.building->trainingSoldierText = b.caption;
            b.bar = &object.AddChild(Object::Make("Bar")).AddComponent<engine::Image>();
            b.building->progressBar = b.bar;
            b.barBehind = &object.AddChild(Object::Make("Bar behind")).AddComponent<engine::Image>();
            b.building->_imageNotFilled = b.barBehind;
            b.training = &object.AddChild(Object::Make("Training"));
            b.training->SetActive(false);
            b.building->_inTrainingImage = b.training;
            b.notWorking = &object.AddChild(Object::Make("Not working"));
            b.notWorking->SetActive(false);
            b.building->_notWorkingImage = b.notWorking;
            b.dropMarker = &object.AddChild(Object::Make("Drop here"));
            b.building->_canBeAssigned = b.dropMarker;
            b.towerSign = &object.AddChild(Object::Make("Tower sign"));
            b.meleeSign = &object.AddChild(Object::Make("Melee sign"));
            b.building->_kinds = {{b.towerSign, battle::DamageKind::Range},
                                  {b.meleeSign, battle::DamageKind::CloseRange}};
            b.marker = &object.AddChild(Object::Make("Marker")).AddComponent<HighlightComponent>();
            b.building->_highlightComponent = b.marker;
            barracks.push_back(b);
        }
        return parent;
    }
};

/// Collects what a barracks reports.
struct BarracksEars {
    explicit BarracksEars(BaseBuilding& building) {
        building.onProgressFinished.Subscribe(
            [this](const Type& type) { trained.push_back(type->DisplayName()); });
        building.onCantUse.Subscribe([this] { ++cantUse; });
    }
    std::vector<std::string> trained;
    int cantUse = 0;
};

}  // namespace pooltest
