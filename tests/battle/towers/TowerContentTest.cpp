/*
 * Checks that tower and enemy templates written as JSON turn into working objects. The fixture
 * puts the texts into an in-memory store, and the loader turns them into templates by path. The
 * first test instantiates the tower in a Battlefield, adds enemies built in code and steps one
 * frame to see it fire. The second loads a tower with an unknown sort rule and reads the error
 * text instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/towers/TowerScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/weapons/BulletScript.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/testing/World.h"
#include "tests/battle/towers/TowerTestKit.h"

namespace {

using battle::TowerScript;
using engine::Object;

constexpr const char* kArrow =
    R"({"name": "Arrow", "components": [{"type": "BulletScript", "_speed": 0.0}]})";

// References to objects are paths that begin with the template's own root name, so renaming the
// root or a child means changing "Crossbow Tower/Range" and "Crossbow Tower/Muzzle" as well.
constexpr const char* kTower = R"({
  "name": "Crossbow Tower", "tag": "Tower",
  "components": [
    {"type": "LookAtTarget", "rotationSpeed": 3.0},
    {"type": "BaseUnit", "_health": 6, "m_rangeCircle": {"object": "Crossbow Tower/Range"}},
    {"type": "TowerScript", "bullet": {"template": "bullets/arrow"},
     "shootingStartTransform": {"object": "Crossbow Tower/Muzzle"},
     "shootingDistance": 3.5, "shootEverySec": 0.5, "shootDamage": 3, "_sortType": "Weakest",
     "towerIsActive": true, "canShootAgain": true, "towerIsDisabled": false, "areaDamage": 0.0,
     "m_iAmmonition": -1, "m_iAmmonitionMax": -1, "m_fAmmonitionReloadTimeSec": -1,
     "m_liAmmonitionChangedEvent": [], "m_liClickOnSoldierEvents": [null]}
  ],
  "children": [
    {"name": "Range", "components": [{"type": "LineRenderer"}, {"type": "RangeCircle"}]},
    {"name": "Muzzle"}
  ]
})";

constexpr const char* kArcher = R"({
  "name": "Archer", "tag": "Enemy",
  "components": [
    {"type": "EnemyScript", "_canShoot": true, "_canShotAtObstacles": true, "_canAttackObstacle": false,
     "_shootingRange": 5.0, "_bulletScript": {"template": "bullets/arrow"}, "attackEverySec": 2.0,
     "_attackDamage": 2, "_canAttackSoldierType": ["Crossbow", "Barrikade"], "ShootType": "BOW"}
  ]
})";

class TowerContent : public ::testing::Test {
protected:
    TowerContent() {
        files->Add("templates/bullets/arrow.json", kArrow);
        files->Add("templates/towers/crossbow.json", kTower);
        files->Add("templates/enemies/archer.json", kArcher);
    }

    // The loader goes after the engine that uses what it loaded.
    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    // Built from files, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    engine::ContentLoader loader{files};
    towertest::Battlefield field;
};

TEST_F(TowerContent, ATowerAndAShootingEnemyLoadByTheirDesignNamesAndTheTowerFires) {
    auto towerTemplate = loader.LoadTemplate("towers/crossbow");
    ASSERT_TRUE(towerTemplate.value) << towerTemplate.error;
    auto archerTemplate = loader.LoadTemplate("enemies/archer");
    ASSERT_TRUE(archerTemplate.value) << archerTemplate.error;

    const auto& archer = *archerTemplate.value->GetComponent<battle::EnemyScript>();
    EXPECT_TRUE(archer._canShoot);
    EXPECT_TRUE(archer._canShotAtObstacles);
    EXPECT_FALSE(archer._canAttackObstacle);
    EXPECT_TRUE(archer._bulletScript);
    EXPECT_EQ(archer._canAttackSoldierType.size(), 2u);

    Object& object = field.world.GetEngine().Instantiate(*towerTemplate.value);
    auto& tower = *object.GetComponent<TowerScript>();
    EXPECT_EQ(tower._sortType, TowerScript::SortType::Weakest);
    EXPECT_FLOAT_EQ(tower.shootingDistance, 3.5f);
    // Small stands at distance 1 and Big at 2, both inside 3.5. Weakest picks the highest health,
    // so 60 beats 20 and Big is shot, although Small is nearer and was listed first.
    field.AddEnemy("Small", {1, 0}, 20);
    field.AddEnemy("Big", {0, 2}, 60);
    field.world.Step(towertest::kFrame);
    EXPECT_EQ(field.BulletTargets(), std::vector<std::string>{"Big"});
    EXPECT_EQ(field.Bullets()[0]->BulletDamage(), 3);
    // The template gives its RangeCircle no radius; the 3.5 comes from the tower's
    // shootingDistance.
    EXPECT_FLOAT_EQ(object.GetComponent<battle::BaseUnit>()->RangeCircle()->radius, 3.5f);
}

TEST_F(TowerContent, AnUnknownSortRuleIsNamedInTheError) {
    // The loader shares this store through the pointer, so a text added after the loader was built
    // is still found.
    files->Add("templates/towers/bad.json",
               R"({"name": "Bad", "components": [{"type": "TowerScript", "_sortType": "Nearest"}]})");
    auto bad = loader.LoadTemplate("towers/bad");
    EXPECT_FALSE(bad.value);
    // The message has to name both the field and the template path, so that a designer can find
    // the wrong value among many templates.
    EXPECT_NE(bad.error.find("_sortType"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("towers/bad"), std::string::npos) << bad.error;
}

}  // namespace
