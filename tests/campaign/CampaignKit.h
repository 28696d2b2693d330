#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/BaseValue.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "battledata/LevelData.h"
#include "campaign/ILevelSelectionLogic.h"
#include "campaign/LevelList.h"
#include "campaign/ProgressionManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"

namespace campaigntest {

/// A value definition made in code, as the content loader would make it.
template <class D>
std::shared_ptr<D> Def(std::string name, bool saveInPrefs) {
    auto def = std::make_shared<D>();
    def->SetName(std::move(name));
    def->saveInPrefs = saveInPrefs;
    return def;
}

/// An initial-value record of `index` starting at `value`.
template <class R, class D, class T>
std::unique_ptr<VeskValueSystem::BaseValue> Record(const std::shared_ptr<D>& index, T value) {
    auto record = std::make_unique<R>();
    record->Index = index;
    record->Value = value;
    return record;
}

/// The three star accounts as the map's content defines them: the collected stars are worked out anew at
/// every map set-up, the other two are kept for the next run.
struct StarKeys {
    std::shared_ptr<VeskValueSystem::IntegerValueData> collected =
        Def<VeskValueSystem::IntegerValueData>("CollectedStars", false);
    std::shared_ptr<VeskValueSystem::IntegerValueData> nonLevel =
        Def<VeskValueSystem::IntegerValueData>("NonLevelStars", true);
    std::shared_ptr<VeskValueSystem::IntegerValueData> invested =
        Def<VeskValueSystem::IntegerValueData>("InvestedStars", true);
};

/// The global value store object: the three star accounts at 0 and a saved boolean per purchase key.
inline std::unique_ptr<engine::Object> MakeStore(
    const StarKeys& keys, const std::vector<std::shared_ptr<VeskValueSystem::BooleanValueData>>& flags = {}) {
    auto root = engine::Object::Make("GlobalSettings");
    auto& store = root->AddComponent<VeskValueSystem::GlobalSettings>();
    using VeskValueSystem::BooleanValue;
    using VeskValueSystem::IntegerValue;
    store.InitValues.push_back(Record<IntegerValue>(keys.collected, 0));
    store.InitValues.push_back(Record<IntegerValue>(keys.nonLevel, 0));
    store.InitValues.push_back(Record<IntegerValue>(keys.invested, 0));
    for (const auto& flag : flags) store.InitValues.push_back(Record<BooleanValue>(flag, false));
    return root;
}

/// The progression manager's object with the three keys set (its scene references are the caller's).
inline std::unique_ptr<engine::Object> MakeManager(const StarKeys& keys) {
    auto root = engine::Object::Make("Progression");
    auto& manager = root->AddComponent<campaign::ProgressionManager>();
    manager._collectedStars = keys.collected;
    manager._nonLevelStars = keys.nonLevel;
    manager.m_iValueInvestedStars = keys.invested;
    return root;
}

/// The map controller as the progression manager and the pick see it: one level row that a click opens.
/// Like the map it hands the level stars (and only those) to the progression manager when it is set up.
class MapStandIn final : public engine::Component, public campaign::ILevelSelectionLogic {
public:
    campaign::LevelList row;
    int levelStars = 0;
    bool clicked = false;
    /// The level panel that a click shows.
    engine::Ref<engine::Object> panel;

    void Awake() override {
        (void)ILevelSelectionLogic::Instance.Claim(*this);
        if (auto* manager = campaign::ProgressionManager::Instance.Get())
            manager->UpdateCollectedStars(levelStars);
    }
    [[nodiscard]] const campaign::LevelList* LastClickedLevel() const override {
        return clicked ? &row : nullptr;
    }
    /// A press on the level's marker: the row is recorded, then the panel is shown.
    void ClickOnLevel() {
        clicked = true;
        if (engine::Object* p = panel.Get()) p->SetActive(true);
    }
};

/// A level asset with `buildings` barracks.
inline std::shared_ptr<battle::LevelData> MakeLevel(int buildings) {
    auto level = std::make_shared<battle::LevelData>();
    level->SetName("level-1");
    level->_buildingsCount = buildings;
    return level;
}

/// An event of a designer's list that writes its text into `heard` when it runs.
class Note final : public VeskEngine::Events::IEvent {
public:
    Note(std::vector<std::string>& heard, std::string text) : m_heard(heard), m_text(std::move(text)) {}
    void Execute(engine::Transform* /*emitter*/) override { m_heard.push_back(m_text); }

private:
    std::vector<std::string>& m_heard;
    std::string m_text;
};

/// Puts built objects into the world's active scene and wakes them, as a scene load would.
inline void Adopt(engine::testing::World& world, std::vector<std::unique_ptr<engine::Object>> roots) {
    world.GetEngine().Adopt(std::move(roots));
}

}  // namespace campaigntest
