/*
 * Loads a bullet and a melee unit from JSON templates held in memory, then lets copies of them
 * fight, so that both the field names in the content and the resulting behaviour are checked. The
 * fixture fills the file store, the loader reads templates from it, and the battlefield's engine
 * makes the copies. A misspelt field has to fail the load with a useful message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/weapons/AttackScript.h"
#include "battle/weapons/BulletScript.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider.h"
#include "tests/battle/weapons/WeaponsTestKit.h"

namespace {

using engine::Object;
using engine::Ref;
using weapontest::Battlefield;
using weapontest::kFrame;

constexpr const char* kArrow = R"({
  "name": "Arrow",
  "components": [
    {"type": "CircleCollider", "radius": 0.05, "isTrigger": true},
    {"type": "BulletScript", "_bulletDamage": 1, "_speed": 8.0, "rotationSpeed": 20.0, "_senderTag": "",
     "CanHitObstacles": false, "_liDestroyEvents": [], "_areaDamage": 0.0, "_shootingDistance": 0.0}
  ]
})";

// The animator references name this same object, so they can only be resolved within the template.
// The mask 256 is bit 8, which matches the enemy's layer 8 in the test below.
constexpr const char* kSwordsman = R"({
  "name": "Swordsman", "tag": "Obstacle",
  "components": [
    {"type": "CircleCollider", "radius": 0.8, "isTrigger": true},
    {"type": "Animator", "parameters": [{"name": "Slash", "type": "Trigger"}]},
    {"type": "BaseUnit", "_health": 6, "_animator": {"object": "Swordsman", "component": "Animator"}},
    {"type": "AttackScript", "_animator": {"object": "Swordsman", "component": "Animator"},
     "_attackTrigger": "Slash", "_attackFrequency": 0.5, "_enemyLayerMask": 256, "_colliderRadius": 0.8,
     "_damage": 3}
  ]
})";

class WeaponsContent : public ::testing::Test {
protected:
    WeaponsContent() {
        files->Add("templates/weapons/arrow.json", kArrow);
        files->Add("templates/units/swordsman.json", kSwordsman);
    }

    // The loader goes after the engine that uses what it loaded.
    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    // The loader shares the file store instead of taking a copy, so files that a test adds later
    // can be loaded too.
    engine::ContentLoader loader{files};
    Battlefield field;
};

TEST_F(WeaponsContent, ABulletTemplateLoadsAndFliesFromEveryCopy) {
    auto arrow = loader.LoadTemplate("weapons/arrow");
    ASSERT_TRUE(arrow.value) << arrow.error;
    auto& enemy = field.AddEnemy("Raider", {1.0f, 0.0f, 0.0f}, 10);
    for (int shot = 0; shot < 2; ++shot) {
        Object& copy = field.world.GetEngine().Instantiate(*arrow.value);
        auto& bullet = *copy.GetComponent<battle::BulletScript>();
        EXPECT_EQ(bullet._speed, 8.0f);
        EXPECT_EQ(bullet.rotationSpeed, 20.0f);
        // Armed damage replaces the template's 1: two copies with 2 each take 10 to 6, where the
        // template value would leave 8.
        bullet.ShootAtEnemyToPoint(2, 0.0f, &enemy.GetTransform(), "Tower", 5.0f, false);
    }
    field.world.RunFor(1.0, kFrame);
    EXPECT_EQ(enemy.Health(), 6);
    EXPECT_EQ(field.world.Problems(), "");
}

TEST_F(WeaponsContent, AMeleeUnitTemplateLoadsWithItsDesignNamesAndFights) {
    auto swordsman = loader.LoadTemplate("units/swordsman");
    ASSERT_TRUE(swordsman.value) << swordsman.error;
    field.AddEnemy("On the enemy layer", {0.5f, 0.0f, 0.0f}, 10, 0.25f, 8);
    Object& copy = field.world.GetEngine().Instantiate(*swordsman.value);
    auto& attack = *copy.GetComponent<battle::AttackScript>();
    EXPECT_EQ(attack._enemyLayerMask, 256u);
    EXPECT_EQ(attack._attackFrequency, 0.5f);

    // This frame runs the start-up scan and the first contact, and counts 0.25 s towards the
    // attack interval of 0.5 s.
    field.world.Step(kFrame);
    // Listed by the start-up scan, and again when the enemy locks onto the unit it touches.
    ASSERT_EQ(attack.CloseEnemies().size(), 2u);
    const Ref<battle::EnemyScript> enemy = attack.CloseEnemies().front();
    EXPECT_TRUE(attack.CloseEnemies().back() == enemy);
    field.world.RunFor(0.5, kFrame);
    // At 0.75 s the interval is exceeded for the first time. One blow of 3 falls although the
    // enemy is listed twice, so a strike hits one entry and not the whole list.
    EXPECT_EQ(enemy->Health(), 7);
    EXPECT_EQ(attack._animator->TriggerCount("Slash"), 1);
}

TEST_F(WeaponsContent, AMisspeltFieldIsNamedWithItsFile) {
    files->Add("templates/weapons/bad.json",
               R"({"name": "Bad", "components": [{"type": "BulletScript", "_bulletDammage": 3}]})");
    auto bad = loader.LoadTemplate("weapons/bad");
    // A single unknown field rejects the template as a whole, and the message must name both the
    // field and the template so that the mistake can be found.
    EXPECT_FALSE(bad.value);
    EXPECT_NE(bad.error.find("_bulletDammage"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("weapons/bad"), std::string::npos) << bad.error;
}

}  // namespace
