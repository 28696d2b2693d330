// Plays the shipped campaign as a player's mouse does: the level map from empty preferences, a level's
// panel with its story and soldier pick, a start in normal mode, the first level won by its own defence,
// the way back to the map with its new unlocks and stars, a progression purchase, and a restart of the
// game on the same preference file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/scenarios/ShippedPlay.h"

namespace {

using engine::LogLevel;
using engine::Object;
using engine::Vector2;

constexpr double kFrame = 0.25;
constexpr const char* kPanel = "Canvas/Level Panel";
constexpr const char* kWindow = "Canvas/Level Panel/Window";

/// The child of `parent` named `name`.
Object& Child(const engine::Transform& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.GetChild(i).GetObject().Name() == name) return parent.GetChild(i).GetObject();
    throw std::runtime_error("no child " + std::string(name));
}

/// The shipped game from its first scene, on a preference folder that `keptPrefs` (when given) seeds, as
/// a restart of the game finds the file the last run left.
class Campaign : public scenarios::ShippedPlay {
public:
    explicit Campaign(const std::filesystem::path& keptPrefs = {}) : ShippedPlay(kFrame) {
        if (!keptPrefs.empty()) {
            std::filesystem::copy_file(keptPrefs / "prefs.json", world.PrefsFolder() / "prefs.json",
                                       std::filesystem::copy_options::overwrite_existing);
            world.ReopenPrefs();
        }
        if (Open(0)) world.Step(kFrame);
    }

    /// Keeps the preference file for the next run.
    void KeepPrefs(const std::filesystem::path& folder) {
        ASSERT_TRUE(world.Prefs().Save());
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(world.PrefsFolder() / "prefs.json", folder / "prefs.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    [[nodiscard]] int Scene() { return world.GetEngine().ActiveScene().BuildIndex(); }
    [[nodiscard]] bool Interactable(std::string_view path) { return Get<engine::Button>(path).interactable; }

    /// The name of the sprite a world object shows ("" for none).
    [[nodiscard]] std::string Sprite(std::string_view path) {
        const auto& sprite = Get<engine::SpriteRenderer>(path).sprite;
        return sprite ? sprite->Name() : "";
    }
    /// How many of a level's badge stars are lit, and whether its hard mark shows; nullopt without a badge.
    [[nodiscard]] std::optional<std::pair<int, bool>> Badge(int level) {
        engine::Transform& stats = Find("Levels/Level " + std::to_string(level) + "/Stats").GetTransform();
        if (stats.ChildCount() == 0) return std::nullopt;
        engine::Transform& badge = stats.GetChild(stats.ChildCount() - 1);
        int lit = 0;
        for (int i = 1; i <= 3; ++i)
            if (Child(badge, "Star " + std::to_string(i)).ActiveSelf()) ++lit;
        return std::pair{lit, Child(badge, "Hard").ActiveSelf()};
    }

    /// A held press moved from one point to another over a few frames, then let go.
    void Drag(Vector2 from, Vector2 to) {
        world.PointerDown(from);
        world.Step(kFrame);
        for (int i = 1; i <= 4; ++i) {
            world.PointerMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
            world.Step(kFrame);
        }
        world.PointerUp(to);
        world.Step(kFrame);
    }

    /// The pick card at home in position `index`, by its drag handle.
    [[nodiscard]] Object& HomeCard(std::size_t index) {
        engine::Transform& home = Find(std::string(kWindow) + "/Pick/Home").GetTransform();
        if (index >= home.ChildCount())
            throw std::runtime_error("no card " + std::to_string(index) + " at home");
        return Child(home.GetChild(index), "Handle");
    }
    [[nodiscard]] std::size_t HomeCards() {
        return Find(std::string(kWindow) + "/Pick/Home").GetTransform().ChildCount();
    }

    /// The card of a progression element shows one of its looks.
    [[nodiscard]] std::string CardLook(std::string_view card) {
        const std::string at = "Canvas/Upgrades Panel/Window/Cards/" + std::string(card);
        std::string looks;
        for (const char* look : {"Buy", "Not Enough", "Locked", "Owned"})
            if (Find(at + "/" + look).ActiveSelf()) looks += (looks.empty() ? "" : "+") + std::string(look);
        return looks;
    }

    [[nodiscard]] engine::PreferenceStore& Prefs() { return world.Prefs(); }

    /// Plays the level after its start until the win panel shows, at most `seconds` of game time.
    bool PlayToTheWin(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            world.Step(kFrame);
            if (Prefs().HasKey("isFinished1NORMAL") && Shown("Canvas/Menu Panel")) return true;
        }
        return false;
    }
};

TEST(CampaignScenario, EmptyPreferencesOpenOnlyTheFirstLevelWithNoStarsAndNothingToBuy) {
    Campaign game;
    ASSERT_TRUE(game.loaded);
    EXPECT_EQ(game.Scene(), 0) << "the game opens at the map";
    EXPECT_EQ(game.Sprite("Levels/Level 1"), "the-ford");
    EXPECT_EQ(game.Sprite("Levels/Level 2"), "three-roads-locked");
    EXPECT_EQ(game.Sprite("Levels/Level 3"), "crossing-locked");
    EXPECT_EQ(game.Badge(1), (std::pair{0, false}));
    EXPECT_EQ(game.Badge(2), std::nullopt);
    EXPECT_TRUE(game.Shown("Levels/Level 1/Open Banner"));
    EXPECT_FALSE(game.Shown("Levels/Level 2/Open Banner"));
    EXPECT_EQ(game.Text("Canvas/Stars/Count"), "0");
    EXPECT_FALSE(game.Shown(kPanel));

    game.Click("Canvas/Upgrades");
    ASSERT_TRUE(game.Shown("Canvas/Upgrades Panel"));
    EXPECT_EQ(game.CardLook("Heal"), "Not Enough") << "open at 0 stars, but it costs one";
    EXPECT_EQ(game.CardLook("Damage"), "Locked");
    EXPECT_EQ(game.CardLook("Push"), "Locked");
    EXPECT_EQ(game.CardLook("Shield"), "Locked");

    // A locked level's marker does not open a panel.
    game.Click("Canvas/Upgrades Panel/Window/Close");
    game.Click("Levels/Level 2");
    EXPECT_FALSE(game.Shown(kPanel));
    EXPECT_EQ(game.world.Problems(), "");
}

TEST(CampaignScenario, AWonLevelOpensTheNextAndItsStarsBuyAnUpgradeAndAllOfItOutlastsARestart) {
    const std::filesystem::path kept = std::filesystem::path(::testing::TempDir()) / "campaign-kept-prefs";
    float cameraX = 0.0f;
    int stars = 0;
    {
        Campaign game;
        ASSERT_TRUE(game.loaded);
        // Pan the map a little to the right before choosing a level.
        const float before = engine::Camera::Main()->GetTransform().Position().x;
        game.Drag({900, 300}, {700, 300});
        cameraX = engine::Camera::Main()->GetTransform().Position().x;
        EXPECT_GT(cameraX, before) << "a drag to the left pans the map to the right";

        game.Click("Levels/Level 1");
        ASSERT_TRUE(game.Shown(kPanel)) << game.world.Problems();
        EXPECT_EQ(game.Text(std::string(kWindow) + "/Episode Title"), "The Ford");
        EXPECT_EQ(game.Text(std::string(kWindow) + "/Story/Slot 1/Name"), "Captain Maren");
        EXPECT_TRUE(game.Shown(std::string(kWindow) + "/Story/Slot 3"));
        EXPECT_EQ(game.Text(std::string(kWindow) + "/Count"), "0 / 2");
        EXPECT_FALSE(game.Interactable(std::string(kWindow) + "/Proceed"));
        EXPECT_FALSE(game.Interactable(std::string(kWindow) + "/Mode Choice/Hard")) << "no normal result yet";
        ASSERT_EQ(game.HomeCards(), 3u);

        // While the panel is up the map does not pan.
        const float panelX = engine::Camera::Main()->GetTransform().Position().x;
        game.Drag({390, 190}, {290, 190});  // on the panel, below the story
        EXPECT_EQ(engine::Camera::Main()->GetTransform().Position().x, panelX);

        const Vector2 placement = game.ScreenPoint(std::string(kWindow) + "/Pick/Placement");
        game.Drag(Campaign::ScreenPoint(game.HomeCard(0)), placement);
        EXPECT_EQ(game.Text(std::string(kWindow) + "/Count"), "1 / 2");
        EXPECT_TRUE(game.Interactable(std::string(kWindow) + "/Proceed"));
        game.Drag(Campaign::ScreenPoint(game.HomeCard(0)), placement);
        EXPECT_EQ(game.Text(std::string(kWindow) + "/Count"), "2 / 2");

        game.Click(std::string(kWindow) + "/Proceed");
        ASSERT_TRUE(game.Shown(std::string(kWindow) + "/Mode Choice"));
        game.Click(std::string(kWindow) + "/Mode Choice/Normal");
        ASSERT_EQ(game.Scene(), 1) << "the first level is loaded" << game.world.Problems();
        const std::optional<std::string> saved = game.Prefs().GetString("currentCamPos");
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->size(), 20u);
        EXPECT_EQ(saved->substr(18), "==");

        game.Frames(2);
        game.Click("Canvas/Start Panel/Start");
        ASSERT_TRUE(game.PlayToTheWin(400)) << "the level's own defence wins it";
        stars = game.Prefs().GetInt("startsCount1NORMAL");
        EXPECT_GE(stars, 1);
        EXPECT_EQ(game.Prefs().GetInt("isFinished1NORMAL"), 1);
        EXPECT_FALSE(game.Prefs().HasKey("startsCount1HARD"));

        game.world.ClearLog();
        game.Click("Canvas/Menu Panel/Map");
        ASSERT_EQ(game.Scene(), 0) << game.world.Problems();
        game.Frames(1);  // the map's first frame: its camera takes its place
        EXPECT_TRUE(game.world.Logged(LogLevel::Info, "LevelSelectionLogic/DrawLevelObjectsOnMap: 1True"));
        EXPECT_EQ(game.Sprite("Levels/Level 2"), "three-roads");
        EXPECT_EQ(game.Sprite("Levels/Level 3"), "crossing-locked");
        EXPECT_EQ(game.Badge(1), (std::pair{stars, false}));
        EXPECT_EQ(game.Badge(2), (std::pair{0, false}));
        EXPECT_EQ(engine::Camera::Main()->GetTransform().Position().x, cameraX)
            << "the map camera stands where it was when the level started";
        EXPECT_EQ(game.Text("Canvas/Stars/Count"), std::to_string(stars));

        // The stars buy the first upgrade.
        game.Click("Canvas/Upgrades");
        EXPECT_EQ(game.CardLook("Heal"), "Buy");
        game.Click("Canvas/Upgrades Panel/Window/Cards/Heal/Buy");
        EXPECT_EQ(game.CardLook("Heal"), "Owned");
        EXPECT_EQ(game.Text("Canvas/Stars/Count"), std::to_string(stars - 1));
        EXPECT_EQ(game.Prefs().GetInt("GlobalSettings_InvestedStars"), 1);
        game.Click("Canvas/Upgrades Panel/Window/Close");

        // The next panel starts its pick from nothing, and the hard mode is open now.
        game.Click("Levels/Level 1");
        ASSERT_TRUE(game.Shown(kPanel));
        EXPECT_EQ(game.Text(std::string(kWindow) + "/Count"), "0 / 2");
        EXPECT_TRUE(game.Interactable(std::string(kWindow) + "/Mode Choice/Hard"));
        game.Click(std::string(kWindow) + "/Back");
        EXPECT_FALSE(game.Shown(kPanel));
        game.KeepPrefs(kept);
        EXPECT_EQ(game.world.Problems(), "");
    }
    {
        Campaign again(kept);
        ASSERT_TRUE(again.loaded);
        EXPECT_EQ(again.Sprite("Levels/Level 2"), "three-roads");
        EXPECT_EQ(again.Badge(1), (std::pair{stars, false}));
        EXPECT_EQ(again.Text("Canvas/Stars/Count"), std::to_string(stars - 1));
        again.Click("Canvas/Upgrades");
        EXPECT_EQ(again.CardLook("Heal"), "Owned");
        EXPECT_EQ(again.world.Problems(), "");
    }
    std::filesystem::remove_all(kept);
}

}  // namespace
