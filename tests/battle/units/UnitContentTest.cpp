/*
 * Loads gate and group templates from in-memory JSON and plays the gate, to check that the field
 * names used in content reach the right members. Events named in the JSON write to a global
 * journal, since the test has no hand on the objects the loader creates. The path runs from text
 * files through the loader to a template, then to an instance in the world, which starts at the
 * first step. A last case checks that a misspelt field fails the load with an error naming both
 * the field and the template.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/units/GateUnit.h"
#include "battle/units/ObstacleGroup.h"
#include "battledata/Damage.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/World.h"
#include "tests/battle/units/UnitTestKit.h"

namespace unittest {

// What the content-made event entries saw.
inline std::vector<std::string> g_contentJournal;

/// An event entry content can name: writes its label (and value) into g_contentJournal.
class JournalEvent final : public VeskEngine::Events::IEvent, public VeskEngine::Events::IIntegerEvent {
public:
    // The loader fills the label through this, under the key "label" in the JSON entry.
    template <class V>
    void Reflect(V& v) {
        v("label", label);
    }
    void Execute(engine::Transform* /*emitter*/) override { g_contentJournal.push_back(label); }
    void Execute(engine::Transform* /*emitter*/, int value) override {
        g_contentJournal.push_back(label + " " + std::to_string(value));
    }
    std::string label;
};

// Registered under both interfaces, so the same type name works in a list of integer events, such
// as the health changes, and in a list of plain events, such as the destroyed ones.
GW_REGISTER_POLYMORPHIC(JournalEvent, VeskEngine::Events::IEvent, VeskEngine::Events::IIntegerEvent);

}  // namespace unittest

namespace {

using battle::GateUnit;
using engine::Object;
using engine::Ref;
using engine::Vector3;

// Object references are paths from the template's root, so "Gate/Range" is the child further down.
// The null in _reviveEventList checks that an empty entry loads. OnDeathEvent wires a call with an
// argument back to the gate itself.
constexpr const char* kGate = R"({
  "name": "Gate", "tag": "Obstacle",
  "components": [
    {"type": "Image"},
    {"type": "GateUnit", "_health": 10, "healthImage": {"object": "Gate"},
     "m_rangeCircle": {"object": "Gate/Range"}, "_soldierType": "Barrikade",
     "_damageResistances": [{"_kind": "CloseRange", "percentage": 0.5}],
     "_destroyOnUnitOnDeath": true,
     "_liHealthChangedEvents": [{"type": "JournalEvent", "label": "percent"}],
     "_liHealthPercentageChangedEvents": [],
     "_destroyedEventList": [{"type": "JournalEvent", "label": "destroyed"}],
     "_reviveEventList": [null],
     "_healthBonus": {"asset": "values/gate-bonus"}, "m_bShieldValue": {"asset": "values/shield"},
     "OnDeathEvent": [{"object": "Gate", "component": "GateUnit", "method": "SetShootingRange", "argument": 4.0}],
     "test_debug": false}
  ],
  "children": [
    {"name": "Range", "components": [{"type": "LineRenderer"}, {"type": "RangeCircle", "segments": 8, "radius": 1.5}]}
  ]
})";

class UnitContent : public ::testing::Test {
protected:
    // The journal is global and outlives each test, so entries of an earlier test have to go
    // first.
    UnitContent() {
        unittest::g_contentJournal.clear();
        // The loader is asked for "values/gate-bonus"; the folder "assets/" and the ending ".json"
        // belong to the stored path only.
        files->Add("assets/values/gate-bonus.json",
                   R"({"type": "IntegerValueData", "name": "GateHealthBonus"})");
        files->Add("assets/values/shield.json", R"({"type": "BooleanValueData", "name": "TowerShield"})");
        files->Add("templates/units/gate.json", kGate);
        files->Add("templates/units/group.json", R"({"name": "Group", "components": [
            {"type": "ObstacleGroup", "_obstacleGroupList": [null], "groupPool": null}]})");
    }

    // The loader goes after the engine that uses what it loaded.
    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    // Takes the file store, so it is declared after it. Files added later are still found, as both
    // the constructor body and the misspelt case rely on.
    engine::ContentLoader loader{files};
    engine::testing::World world;
};

TEST_F(UnitContent, AGateTemplateLoadsWithItsDesignNamesAndPlays) {
    auto& settings = unittest::MakeSettings(world);
    // The value 3 reaches the gate only if this key matches the one the template's own asset
    // reference resolves to.
    auto bonus = loader.LoadAsset<VeskValueSystem::IntegerValueData>("values/gate-bonus");
    ASSERT_TRUE(bonus.value) << bonus.error;
    settings.SetValue(bonus.value, 3);

    auto gateTemplate = loader.LoadTemplate("units/gate");
    ASSERT_TRUE(gateTemplate.value) << gateTemplate.error;
    Object& object = world.GetEngine().Instantiate(*gateTemplate.value);
    auto& gate = *object.GetComponent<GateUnit>();
    Object& range = object.GetTransform().GetChild(0).GetObject();
    auto& line = *range.GetComponent<engine::LineRenderer>();
    // The circle already has its points before the first step. Point 0 lies at angle zero, so it
    // shows the radius on the x axis: 1.5.
    EXPECT_EQ(line.PositionCount(), 8u);
    EXPECT_EQ(line.GetPosition(0), Vector3(1.5f, 0.0f, 0.0f));
    world.Step(1.0 / 64.0);

    // The content's 10 plus the stored bonus of 3.
    EXPECT_EQ(gate.InitialHealth(), 13);
    EXPECT_EQ(gate._soldierType, battle::PoolSoldier::SoldierType::Barrikade);
    EXPECT_EQ(gate.RangeCircle().Get(), range.GetComponent<battle::RangeCircle>());
    // Starting the gate hides its range circle.
    EXPECT_FALSE(range.ActiveSelf());
    EXPECT_EQ(unittest::g_contentJournal, std::vector<std::string>{"percent 100"});

    // 26 close-range damage, halved, takes the whole 13: the wired call and the destroyed events follow
    // the death.
    EXPECT_FALSE(gate.RemoveHealth(battle::DamageMessage(26, battle::DamageKind::CloseRange), nullptr));
    EXPECT_EQ(gate.Health(), 0);
    EXPECT_TRUE(gate.IsDestroyed());
    EXPECT_EQ(unittest::g_contentJournal,
              (std::vector<std::string>{"percent 100", "percent 0", "destroyed"}));
    // The wired death call passed 4.0 to SetShootingRange, and the circle was redrawn although its
    // object is hidden.
    EXPECT_EQ(line.GetPosition(0), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(UnitContent, AGroupTemplateLoadsAndAMisspeltUnitFieldIsNamedInTheError) {
    auto group = loader.LoadTemplate("units/group");
    ASSERT_TRUE(group.value) << group.error;
    // A null member and a null pool are valid content and do not fail the load.
    EXPECT_NE(group.value->GetComponent<battle::ObstacleGroup>(), nullptr);

    // The value is null, so the unknown field name is the only thing here that can be refused.
    files->Add("templates/units/bad.json",
               R"({"name": "Bad", "components": [{"type": "GateUnit", "_healthBonnus": null}]})");
    auto bad = loader.LoadTemplate("units/bad");
    EXPECT_FALSE(bad.value);
    EXPECT_NE(bad.error.find("_healthBonnus"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("units/bad"), std::string::npos) << bad.error;
}

}  // namespace
