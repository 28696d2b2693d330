// The wave counter and the wave strip of a level's HUD, listening to a real spawner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/waves/EnemyScript.h"
#include "battle/waves/SpawnManager.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/waves/DisplayWaveContentScript.h"
#include "frontend/waves/DisplayWaveCountScript.h"
#include "frontend/waves/WaveContentObjScript.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace frontend::testing {
namespace {

using engine::Object;
using wavetest::Entry;
using wavetest::Wave;

constexpr double kFrame = 0.125;

class WaveDisplay : public ::testing::Test {
protected:
    WaveDisplay() {
        world.Create("Match").AddComponent<wavetest::RecordingRegistry>();
        wavetest::MakeWallet(world);
        level->SetName("level-test");
        level->SetActiveMode(wavetest::MakeMode(1.0f, 1.0f));
        lane = &wavetest::MakeLane(world, "Lane", {{-8, 2}, {0, 2}});
        for (auto* enemy : {raider.get(), brute.get()}) {
            auto picture = std::make_shared<engine::Sprite>();
            picture->SetName(enemy->Name() + " picture");
            auto& renderer = enemy->AddComponent<engine::SpriteRenderer>();
            renderer.sprite = picture;
            enemy->GetComponent<battle::EnemyScript>()->_enemyImage = &renderer;
        }
        // The icon: a picture and a count label.
        auto& icon = iconTemplate->AddComponent<WaveContentObjScript>();
        iconTemplate->AddComponent<engine::RectTransform>();
        auto count = Object::Make("Count");
        icon._text = &count->AddComponent<engine::Text>();
        auto picture = Object::Make("Picture");
        icon._image = &picture->AddComponent<engine::Image>();
        iconTemplate->AddChild(std::move(count));
        iconTemplate->AddChild(std::move(picture));
    }

    // The HUD's counter and strip, made as the scene would make them.
    void MakeHud() {
        auto hud = Object::Make("HUD");
        counter = &hud->AddComponent<engine::Text>();
        hud->AddComponent<DisplayWaveCountScript>();
        auto strip = Object::Make("Strip");
        strip->AddComponent<engine::RectTransform>();
        auto& layout = strip->AddComponent<engine::LayoutGroup>();
        auto& display = strip->AddComponent<DisplayWaveContentScript>();
        display._waveContentObj = iconTemplate->GetComponent<WaveContentObjScript>();
        display._parentContainer = &layout;
        stripObject = strip.get();
        hud->AddChild(std::move(strip));
        wavetest::Adopt(world, std::move(hud));
    }

    void MakeSpawner() {
        auto object = Object::Make("Spawner");
        auto& spawner = object->AddComponent<battle::SpawnManager>();
        spawner._levelData = level;
        spawner._laneScripts = {lane};
        wavetest::Adopt(world, std::move(object));
    }

    // The icons the player sees, after the frame's removals: "<picture> x<count>".
    std::vector<std::string> Icons() const {
        std::vector<std::string> out;
        for (const auto& child : stripObject->Children()) {
            if (child->IsBeingDestroyed()) continue;
            const auto* icon = child->GetComponent<WaveContentObjScript>();
            out.push_back((icon->_image->sprite ? icon->_image->sprite->Name() : "(none)") + " x" +
                          icon->_text->text);
        }
        return out;
    }

    engine::testing::World world;
    std::unique_ptr<Object> raider = wavetest::MakeEnemyTemplate("Raider", 1.0f, 4, 50);
    std::unique_ptr<Object> brute = wavetest::MakeEnemyTemplate("Brute", 0.5f, 10, 120);
    std::unique_ptr<Object> iconTemplate = Object::Make("Icon");
    std::shared_ptr<battle::LevelData> level = std::make_shared<battle::LevelData>();
    battle::LaneScript* lane = nullptr;
    engine::Text* counter = nullptr;
    Object* stripObject = nullptr;
};

TEST_F(WaveDisplay, TheCounterReadsTheWaveFromOneOfTheCount) {
    MakeHud();
    auto& display = *world.GetEngine().ActiveScene().Find("HUD")->GetComponent<DisplayWaveCountScript>();
    world.Step(kFrame);  // no spawner: nothing to listen to, said once
    EXPECT_TRUE(world.Logged(engine::LogLevel::Error, "no SpawnManager"));
    const struct {
        int index, count;
        const char* shown;
    } cases[] = {{0, 3, "1 / 3"}, {1, 5, "2 / 5"}, {0, 0, "1 / 0"}, {11, 12, "12 / 12"}};
    for (const auto& c : cases) {
        display.OnWaveChangeAction(c.index, c.count);
        EXPECT_EQ(counter->text, c.shown);
    }
}

// A wave of counts 3, 0 and 2: the first icon at once, none for the empty entry, the next half a second
// of game time later; frozen while paused; the next wave clears the strip first.
TEST_F(WaveDisplay, TheStripShowsEachEntryWithEnemiesLeftHalfASecondApartOnGameTime) {
    level->enemyWaves = {
        Wave(10, 1.0f, {Entry(raider.get(), 3), Entry(brute.get(), 0), Entry(brute.get(), 2)}),
        Wave(1, 1.0f, {Entry(brute.get(), 1)})};
    // The spawner comes first in the scene: the HUD's order still has it listening before wave 0.
    MakeSpawner();
    MakeHud();
    world.Step(kFrame);
    EXPECT_EQ(counter->text, "1 / 2");
    EXPECT_EQ(Icons(), (std::vector<std::string>{"Raider picture x3"})) << "the first icon at once";

    engine::Time::SetTimeScale(0.0f);
    world.RunFor(2.0, kFrame);
    EXPECT_EQ(Icons().size(), 1u) << "paused, the strip waits";
    engine::Time::SetTimeScale(1.0f);
    world.RunFor(0.5 - kFrame, kFrame);
    EXPECT_EQ(Icons().size(), 1u);
    world.Step(kFrame);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"Raider picture x3", "Brute picture x2"}))
        << "the empty entry got no icon and no pause";

    // Wave 0 spawns its five after its pause; once it has, the next wave is announced and begins, and
    // the strip starts over.
    world.RunFor(20.0, kFrame);
    EXPECT_EQ(counter->text, "2 / 2");
    EXPECT_EQ(Icons(), (std::vector<std::string>{"Brute picture x1"}));
    EXPECT_EQ(world.Problems(), "");
}

}  // namespace
}  // namespace frontend::testing
