/*
 * Checks the soldier definition asset, both made directly in code and read from JSON held in
 * memory. The code-made tests pin the default values and the rule that an asset without a base
 * upgrade is its own base. The content tests add files to a memory store, load them by path
 * through a content loader and compare every field, enum name and link between upgrade levels. Bad
 * input has to come back as an error text that points to the file and the field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battledata/SoldierTypeObject.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"

namespace {

using battle::DamageKind;
using battle::SoldierType;
using battle::SoldierTypeObject;
using frontend::AudioManager;

// Gives each test an empty content store and a loader on top of it; tests add their files first
// and then load by path, without the assets/ prefix or the .json ending.
class SoldierTypeContent : public ::testing::Test {
protected:
    // A failed load is reported here but the value is still returned, so callers check the pointer
    // with ASSERT_TRUE before using it.
    std::shared_ptr<SoldierTypeObject> Load(const std::string& path) {
        auto loaded = loader.LoadAsset<SoldierTypeObject>(path);
        EXPECT_TRUE(loaded.Ok()) << loaded.error;
        return loaded.value;
    }
    // Goes around Load, whose own expectation would fail the test when an error is the wanted
    // outcome.
    std::string LoadError(const std::string& path) { return loader.LoadAsset<SoldierTypeObject>(path).error; }

    // Must stay above the loader, which is built from this pointer. Both share the store, so files
    // added later by a test are found.
    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    engine::ContentLoader loader{files};
};

TEST(SoldierTypeObject, ANewAssetHasTheDesignersDefaults) {
    // Built without any Values, so everything read below is a default; changing a default in the
    // class has to be matched here.
    const auto type = std::make_shared<SoldierTypeObject>();
    EXPECT_EQ(type->DisplayName(), "Replace");
    EXPECT_EQ(type->Description(), "");
    EXPECT_EQ(type->TrainingTime(), 10);
    EXPECT_EQ(type->Health(), 1);
    EXPECT_EQ(type->AttackDamage(), 1);
    EXPECT_EQ(type->AttackDistance(), 2.0f);
    EXPECT_EQ(type->AttackFrequency(), 2.0f);
    EXPECT_EQ(type->AreaDamage(), 0.0f);
    EXPECT_EQ(type->Ammonition(), -1);
    EXPECT_EQ(type->MaxAmmonition(), -1);
    EXPECT_EQ(type->AmmonitionReloadTimeSec(), -1);
    EXPECT_TRUE(type->DamageResistances().empty());
    EXPECT_EQ(type->Level, 1);
    EXPECT_EQ(type->MaxLevel, 3);
    EXPECT_EQ(type->NeededStars(), 0);
    EXPECT_EQ(type->PointsCost(), 0);
    EXPECT_FALSE(type->NotInPurchaseMenu());
    EXPECT_EQ(type->SoldierType(), SoldierType::Untrained);
    EXPECT_EQ(type->Kind(), DamageKind::Range);
    EXPECT_EQ(type->SootType, AudioManager::ShootType::BOW);
    EXPECT_EQ(type->HurtType, AudioManager::HurtType::BODY);
    EXPECT_EQ(type->DieType, AudioManager::DieType::DEFAULT);
    EXPECT_FALSE(type->Template());
    EXPECT_FALSE(type->BulletScript());
    EXPECT_EQ(type->NextUpgradeSoldier(), nullptr);
    EXPECT_EQ(type->ActivatedSoldierTexture(), nullptr);
    EXPECT_EQ(type->DeactivatedSoldierTexture(), nullptr);
}

TEST(SoldierTypeObject, AnAssetWithoutABaseIsItsOwnBase) {
    // Held by a shared pointer because the answer is compared with this very object and not with
    // an equal copy.
    const auto first = std::make_shared<SoldierTypeObject>();
    EXPECT_EQ(first->BaseUpgradeSoldier(), first);

    // Only two members are named and the rest keep their defaults. Designated initialisers must
    // follow the order in which Values declares its members.
    const auto second = std::make_shared<SoldierTypeObject>(
        SoldierTypeObject::Values{.BaseUpgradeSoldier = first, .SoldierType = SoldierType::Crossbow});
    EXPECT_EQ(second->BaseUpgradeSoldier(), first);
    EXPECT_EQ(first->BaseUpgradeSoldier(), first);  // asking the upgrade changes nothing on the base
}

TEST_F(SoldierTypeContent, LoadsEveryValueByTheDesignersNames) {
    // The values checked below all differ from the defaults, so a field the loader passed over
    // would show up. The fractions, such as 0.75 and 1.5, are exact in binary, which is why plain
    // equality works on the floats.
    files->Add("assets/soldiers/spear-1.json", R"({
        "type": "SoldierTypeObject",
        "DisplayName": "SPEARMAN", "Description": "Holds the line", "NeededStars": 4,
        "NotInPurchaseMenu": true, "PointsCost": 120, "TrainingTime": 6,
        "SoldierType": "Spearman", "Kind": "CloseRange", "Health": 12,
        "AttackDistance": 1.5, "AttackFrequency": 0.75, "AttackDamage": 3, "AreaDamage": 0.5,
        "Ammonition": 4, "MaxAmmonition": 6, "AmmonitionReloadTimeSec": 2,
        "DamageResistances": [{"_kind": "Range", "percentage": 0.5}, {"_kind": "None", "percentage": -1}],
        "ActivatedSoldierTexture": {"asset": "sprites/spear"},
        "SootType": "SPEAR", "HurtType": "ARMOR", "DieType": "WOODEN", "Level": 1, "MaxLevel": 2
    })");
    // Added after the soldier that refers to it: the link is followed during the load, so both
    // files only have to exist by then.
    files->Add("assets/sprites/spear.json", R"({"type": "Sprite"})");
    const auto type = Load("soldiers/spear-1");
    ASSERT_TRUE(type);
    // The asset's name is the last part of its path, not its DisplayName.
    EXPECT_EQ(type->Name(), "spear-1");
    EXPECT_EQ(type->DisplayName(), "SPEARMAN");
    EXPECT_EQ(type->Description(), "Holds the line");
    EXPECT_EQ(type->NeededStars(), 4);
    EXPECT_TRUE(type->NotInPurchaseMenu());
    EXPECT_EQ(type->PointsCost(), 120);
    EXPECT_EQ(type->TrainingTime(), 6);
    EXPECT_EQ(type->SoldierType(), SoldierType::Spearman);
    EXPECT_EQ(type->Kind(), DamageKind::CloseRange);
    EXPECT_EQ(type->Health(), 12);
    EXPECT_EQ(type->AttackDistance(), 1.5f);
    EXPECT_EQ(type->AttackFrequency(), 0.75f);
    EXPECT_EQ(type->AttackDamage(), 3);
    EXPECT_EQ(type->AreaDamage(), 0.5f);
    EXPECT_EQ(type->Ammonition(), 4);
    EXPECT_EQ(type->MaxAmmonition(), 6);
    EXPECT_EQ(type->AmmonitionReloadTimeSec(), 2);
    ASSERT_EQ(type->DamageResistances().size(), 2u);
    // The order of the file must be kept, because ResistedDamage uses the first resistance of a
    // matching kind.
    EXPECT_EQ(type->DamageResistances()[0].Kind(), DamageKind::Range);
    EXPECT_EQ(type->DamageResistances()[0].Percentage(), 0.5f);
    EXPECT_EQ(type->DamageResistances()[1].Kind(), DamageKind::None);
    EXPECT_EQ(type->DamageResistances()[1].Percentage(), -1.0f);
    ASSERT_TRUE(type->ActivatedSoldierTexture());
    EXPECT_EQ(type->ActivatedSoldierTexture()->Name(), "spear");
    EXPECT_EQ(type->SootType, AudioManager::ShootType::SPEAR);
    EXPECT_EQ(type->HurtType, AudioManager::HurtType::ARMOR);
    EXPECT_EQ(type->DieType, AudioManager::DieType::WOODEN);
    EXPECT_EQ(type->MaxLevel, 2);
}

TEST_F(SoldierTypeContent, EveryKindNameOfTheDesignReads) {
    // Each name stands at the index equal to its enum number, for example Farmer at 9, so the loop
    // checks both spelling and numbering. A new kind needs an entry here and a higher loop limit.
    const char* const kinds[] = {"Untrained", "Disabled", "Unknown",  "Crossbow", "Swordsman", "StoneThrower",
                                 "Barrikade", "Ballista", "Spearman", "Farmer",   "Bowman"};
    for (int value = 0; value < 11; ++value) {
        // Every kind gets its own path, because the loader hands out shared instances and a reused
        // path could return the soldier of an earlier round.
        const std::string path = "soldiers/kind-" + std::to_string(value);
        // The raw string stops just after an opening quote; the name and the closing quote and
        // brace complete it, as in "SoldierType": "Farmer"}.
        files->Add("assets/" + path + ".json",
                   std::string(R"({"type": "SoldierTypeObject", "SoldierType": ")") + kinds[value] + "\"}");
        const auto type = Load(path);
        ASSERT_TRUE(type) << kinds[value];
        EXPECT_EQ(static_cast<int>(type->SoldierType()), value) << kinds[value];
    }
    // The same check for the damage kinds, with Range at 0 and None at 3.
    const char* const damageKinds[] = {"Range", "CloseRange", "Trap", "None"};
    for (int value = 0; value < 4; ++value) {
        const std::string path = "soldiers/damage-" + std::to_string(value);
        files->Add("assets/" + path + ".json",
                   std::string(R"({"type": "SoldierTypeObject", "Kind": ")") + damageKinds[value] + "\"}");
        const auto type = Load(path);
        ASSERT_TRUE(type) << damageKinds[value];
        EXPECT_EQ(static_cast<int>(type->Kind()), value) << damageKinds[value];
    }
}

TEST_F(SoldierTypeContent, AnUpgradeChainPointsBackToItsFirstLevel) {
    // The three files form a loop: bow-1 leads to bow-2 and on to bow-3, and both of those name
    // bow-1 as their base. The loader has to hand back the bow-1 it is already loading, not start
    // again or make a second one.
    files->Add("assets/soldiers/bow-1.json",
               R"({"type": "SoldierTypeObject", "SoldierType": "Bowman", "Level": 1,
                   "NextUpgradeSoldier": {"asset": "soldiers/bow-2"}})");
    files->Add("assets/soldiers/bow-2.json",
               R"({"type": "SoldierTypeObject", "SoldierType": "Bowman", "Level": 2,
                   "NextUpgradeSoldier": {"asset": "soldiers/bow-3"},
                   "BaseUpgradeSoldier": {"asset": "soldiers/bow-1"}})");
    files->Add("assets/soldiers/bow-3.json",
               R"({"type": "SoldierTypeObject", "SoldierType": "Bowman", "Level": 3,
                   "BaseUpgradeSoldier": {"asset": "soldiers/bow-1"}})");
    // Only the first level is asked for; the other two are reached through its links.
    const auto first = Load("soldiers/bow-1");
    ASSERT_TRUE(first);
    const auto second = first->NextUpgradeSoldier();
    ASSERT_TRUE(second);
    const auto third = second->NextUpgradeSoldier();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->NextUpgradeSoldier(), nullptr);
    // bow-1 names no base in its file, so this answer comes from the rule that such an asset is
    // its own base.
    EXPECT_EQ(first->BaseUpgradeSoldier(), first);
    EXPECT_EQ(second->BaseUpgradeSoldier(), first);
    EXPECT_EQ(third->BaseUpgradeSoldier(), first);
    EXPECT_EQ(third->Level, 3);
    // Compares pointers: loading a level by path gives the object already reached through the
    // chain.
    EXPECT_EQ(Load("soldiers/bow-3"), third);  // one shared instance per asset
}

TEST_F(SoldierTypeContent, BadValuesAreLoadErrorsThatNameTheFileAndField) {
    // The fragment is the part of the error that locates the fault. For a list it includes the
    // index, so the first resistance's kind reads DamageResistances/0/_kind.
    struct Case {
        const char* path;
        const char* text;
        const char* fragment;
    } const cases[] = {
        {"soldiers/bad-kind", R"({"type": "SoldierTypeObject", "SoldierType": "Archer"})", "SoldierType"},
        {"soldiers/bad-resistance",
         R"({"type": "SoldierTypeObject", "DamageResistances": [{"_kind": "Fire", "percentage": 1}]})",
         "DamageResistances/0/_kind"},
        {"soldiers/bad-field", R"({"type": "SoldierTypeObject", "Ammunition": 3})", "Ammunition"},
        {"soldiers/bad-time", R"({"type": "SoldierTypeObject", "TrainingTime": 2.5})", "TrainingTime"},
    };
    // The four rows are an unknown enum name, an unknown name inside a list, a field that does not
    // exist (Ammunition, where the asset spells it Ammonition) and 2.5 for a whole number. None
    // may be skipped or rounded quietly.
    for (const Case& c : cases) {
        files->Add(std::string("assets/") + c.path + ".json", c.text);
        const std::string error = LoadError(c.path);
        // The error has to contain the path with its ending, such as soldiers/bad-kind.json.
        EXPECT_NE(error.find(std::string(c.path) + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace
