// A map scene with the settings, the language dropdown, the version label and the camera, wired in
// content as a designer wires them, played across a level load and a restart of the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/Utility.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationService.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "frontend/CameraControls.h"
#include "frontend/GameSettingsManager.h"

namespace frontend::testing {

// A designer's event list on a scene object.
class SettingsTestEventHolder final : public engine::Component {
public:
    // The name given here is the key under which the scene file writes the list, as the "Quake"
    // object does.
    template <class V>
    void Reflect(V& v) {
        v("events", events);
    }
    // Filled from content; the camera test emits it with the holder's own transform as the
    // emitter.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> events;
};
// Lets the scene file name this class as a component type.
GW_REGISTER_COMPONENT(SettingsTestEventHolder);

namespace {

using engine::LogLevel;

// Builds the game's files in memory. References inside them leave out the folder and the ending:
// {"asset": "locales/en"} means assets/locales/en.json.
std::shared_ptr<engine::MemoryContent> MapContent() {
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/map", "scenes/level"]})");
    // The first entry spells out std::pair because the list's type is deduced from it; the entries
    // in bare braces then convert to that type.
    for (const auto& [code, name] : {std::pair{"en", "English"}, {"de", "Deutsch"}, {"ja", "日本語"}})
        files->Add(
            std::string("assets/locales/") + code + ".json",
            std::string(R"({"type": "Locale", "code": ")") + code + R"(", "displayName": ")" + name + "\"}");
    files->Add("assets/locales/LocalizationSettings.json", R"({"type": "LocalizationSettings",
        "availableLocales": [{"asset": "locales/en"}, {"asset": "locales/de"}, {"asset": "locales/ja"}],
        "fallbackLocale": {"asset": "locales/en"}, "startupLocale": {"asset": "locales/en"}})");
    files->Add("strings/MainMenuTable.json", R"({"entries": {
        "button-start": {"en": "Start", "de": "Los", "ja": "スタート"}}})");
    // The camera test relies on these numbers: 0.3 is the largest offset it accepts, and the shake
    // has to be over when it compares the camera with its resting place.
    files->Add("assets/shakes/default.json", R"({"type": "CameraShakeData", "m_fDuration": 0.5,
        "m_fPositionMagnitude": 0.3, "m_fRotationMagnitude": 1, "m_fZoomMagnitude": 0.05,
        "m_curveFadeOut": [[0, 1], [1, 0]]})");
    // The option texts follow the order of the handler's code table, so the sixth, index 5, is
    // "ja". The dropdown covers x 100..400 and y 500..540, which the taps rely on.
    // ShakeCameraEvent names no shake of its own, so the one set as m_cameraShakeDefault in the
    // settings is used.
    files->Add("scenes/map.json", R"({"objects": [
      {"name": "Settings", "components": [{"type": "GameSettingsManager",
         "m_cameraShakeDefault": {"asset": "shakes/default"}, "selectedLanguage": "en"}]},
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographicSize": 5},
         {"type": "CameraControls", "sizeX": [-20, -10], "sizeY": [20, 10], "dragAxes": "X",
          "cameraPosition": "WithNextLevel", "defaultPosition": [30, 1, 0], "m_bForceMobileMovement": true,
          "dragSpeed": 0.7}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Language", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [100, 500], "sizeDelta": [300, 40]},
           {"type": "Image"},
           {"type": "Dropdown", "captionText": {"object": "Canvas/Language/Caption", "component": "Text"},
            "options": [{"text": "العربية"}, {"text": "中文"}, {"text": "English"}, {"text": "Français"},
                        {"text": "Deutsch"}, {"text": "日本語"}, {"text": "한국어"}, {"text": "Português"},
                        {"text": "Русский"}, {"text": "Español"}]},
           {"type": "LanguageDropdownHandler",
            "languageDropdown": {"object": "Canvas/Language", "component": "Dropdown"}}],
         "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
        {"name": "Start label", "components": [{"type": "RectTransform"}, {"type": "Text"},
           {"type": "LocalizedTextLabel", "StringReference": {"table": "MainMenuTable", "entry": "button-start"}}]},
        {"name": "Version", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "VersionShower"}]}]},
      {"name": "Quake", "components": [{"type": "SettingsTestEventHolder", "events": [{"type": "ShakeCameraEvent"}]}]}
    ]})");
    // Its settings say "de", neither the map's "en" nor the "ja" the player picks, so the test can
    // tell whose language won.
    files->Add("scenes/level.json", R"({"objects": [
      {"name": "Settings", "components": [{"type": "GameSettingsManager", "selectedLanguage": "de"}]},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraControls"}]}
    ]})");
    return files;
}

// The game with the map content, on a preference folder that `keptPrefs` (when given) seeds, as a
// restart finds the folder the last run left.
struct Game {
    explicit Game(const std::filesystem::path& keptPrefs = {}) : files(MapContent()), loader(files) {
        // Set before the scene loads, because the camera's limits depend on the screen's
        // proportions.
        engine::Input::SetScreenSize(800, 600);
        // The folder must be seeded before the scene loads, since the manager reads the kept
        // language as it wakes. Reopening makes the store read the copied file.
        if (!keptPrefs.empty()) {
            std::filesystem::copy_file(keptPrefs / "prefs.json", world.PrefsFolder() / "prefs.json",
                                       std::filesystem::copy_options::overwrite_existing);
            world.ReopenPrefs();
        }
        std::string error;
        // Unlike Open and LoadScene, which return true on success, this call returns something
        // that tests as false.
        EXPECT_FALSE(loader.LoadBuildList());
        world.GetEngine().SetSceneSource(&loader);
        // The locales are opened before the scene, whose labels and settings need them once they
        // wake.
        EXPECT_TRUE(engine::Localization().Open(loader, files, error)) << error;
        EXPECT_TRUE(world.LoadScene(0, error)) << error;
        world.Step();
    }

    // Looks in the active scene first and then in the kept one, where the settings object moves to
    // outlast a level load.
    engine::Object& Find(const std::string& path) {
        engine::Object* found = world.GetEngine().ActiveScene().Find(path);
        if (found == nullptr) found = world.GetEngine().KeptScene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string TextOf(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text; }

    // Press and release fall in separate frames, so that the interface sees a press and then a
    // click.
    void Tap(engine::Vector2 at) {
        world.PointerDown(at);
        world.Step();
        world.PointerUp(at);
        world.Step();
    }

    // The loader outlives the engine that uses it.
    std::shared_ptr<engine::MemoryContent> files;
    engine::ContentLoader loader;
    engine::testing::World world;
};

TEST(SettingsScene, TheLanguageChosenInTheDropdownShowsAndOutlastsALevelAndARestart) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path kept =
        std::filesystem::temp_directory_path() / ("gatewatch-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(kept);
    {
        // The inner block ends this game, with its engine and preference store, before the second
        // one is built, as a real restart would.
        Game game;
        EXPECT_EQ(game.world.Problems(), "");
        // Points into the map scene, so it may be used only until the level is loaded below.
        auto* dropdown = game.Find("Canvas/Language").GetComponent<engine::Dropdown>();
        EXPECT_EQ(dropdown->Value(), 2);
        EXPECT_EQ(game.TextOf("Canvas/Language/Caption"), "English");
        EXPECT_EQ(game.TextOf("Canvas/Start label"), "Start");
        EXPECT_EQ(game.TextOf("Canvas/Version"), GW_EXPECTED_VERSION);

        // The player opens the list and taps the sixth language, 40 pixels a row under the dropdown.
        game.world.ClearLog();
        // Near the middle of the dropdown's rectangle, which covers y 500..540.
        game.Tap({250, 520});
        ASSERT_TRUE(dropdown->IsExpanded());
        // y grows upwards and the list hangs below 500. Five rows of 40 are passed and half a row
        // is added: 500 - 200 - 20 = 280, the middle of the sixth row, which covers 260..300.
        game.Tap({250, 500 - 5 * 40 - 20});
        EXPECT_FALSE(dropdown->IsExpanded());
        EXPECT_EQ(dropdown->Value(), 5);
        EXPECT_TRUE(game.world.Logged(LogLevel::Info, "Language set to: ja"));
        EXPECT_EQ(game.TextOf("Canvas/Start label"), "スタート") << "the labels on screen changed";
        EXPECT_EQ(game.TextOf("Canvas/Language/Caption"), "日本語");

        // A level whose scene carries settings of its own keeps the player's.
        game.world.GetEngine().LoadScene(1);
        // The steps let the level load and its own settings object be removed before the checks.
        game.world.Step();
        game.world.Step();
        EXPECT_EQ(GameSettingsManager::Instance->selectedLanguage, "ja");
        EXPECT_EQ(engine::Localization().SelectedLocale()->Code(), "ja");
        EXPECT_EQ(game.world.GetEngine().ActiveScene().Find("Settings"), nullptr) << "the level's copy went";
        EXPECT_EQ(game.world.Problems(), "");
        // Copied while the game still runs, because the folder belongs to its world. The steps
        // above have already written the preference out.
        std::filesystem::copy_file(game.world.PrefsFolder() / "prefs.json", kept / "prefs.json");
    }
    {
        Game restarted(kept);
        // Nobody has touched the dropdown in this run, and the scene says "en", so the Japanese
        // text can come only from the kept preference.
        EXPECT_EQ(restarted.TextOf("Canvas/Start label"), "スタート");
        EXPECT_EQ(restarted.Find("Canvas/Language").GetComponent<engine::Dropdown>()->Value(), 5);
        EXPECT_EQ(restarted.TextOf("Canvas/Language/Caption"), "日本語");
        EXPECT_FALSE(restarted.world.Logged(LogLevel::Info, "Language set to")) << "nothing was chosen";
        EXPECT_EQ(restarted.world.Problems(), "");
    }
    std::filesystem::remove_all(kept);
}

TEST(SettingsScene, TheMapCameraLoadsByItsEditorNamesAndShakesWithTheDefaultShake) {
    Game game;
    engine::Object& cameraObject = game.Find("Main Camera");
    auto* controls = cameraObject.GetComponent<CameraControls>();
    // These checks show that content writes enum values by name and that each key reaches the
    // field meant for it.
    EXPECT_EQ(controls->cameraPosition, CameraControls::CameraPosition::WithNextLevel);
    EXPECT_EQ(controls->dragAxes, CameraControls::DragAxes::X);
    EXPECT_TRUE(controls->m_bForceMobileMovement);
    EXPECT_FLOAT_EQ(controls->dragSpeed, 0.7f);
    // 800 x 600 at size 5: the view is 13.33 x 10 units, so x stays within -13.33..13.33.
    EXPECT_NEAR(cameraObject.GetTransform().Position().x, 20.0f - 5.0f * 800.0f / 600.0f, 1e-4f);
    // The default position is [30, 1, 0]. Half the view is 5 units high, so y may lie within -5..5
    // and 1 stays as it is, while x is pulled in from 30.
    EXPECT_FLOAT_EQ(cameraObject.GetTransform().Position().y, 1.0f);

    // Taken after the limits were applied, so it is the place the camera must return to.
    const engine::Vector3 rest = cameraObject.GetTransform().Position();
    auto* quake = game.Find("Quake").GetComponent<SettingsTestEventHolder>();
    VeskEngine::Events::Utility::Emit(&quake->GetTransform(), &quake->events);
    float largest = 0.0f;
    // The largest offset over many frames is taken, because in a single frame the shake may pass
    // close to zero.
    for (int i = 0; i < 20; ++i) {
        game.world.Step();
        largest = std::max(largest, std::abs(cameraObject.GetTransform().Position().x - rest.x));
    }
    // An offset above zero proves that the event reached the camera.
    EXPECT_GT(largest, 0.0f);
    EXPECT_LE(largest, 0.3f) << "the default shake's own magnitude";
    for (int i = 0; i < 20; ++i) game.world.Step();
    // Compared exactly: the shake must put the camera back and leave no remainder behind. The size
    // below checks the same for the zoom, which this shake changes as well.
    EXPECT_EQ(cameraObject.GetTransform().Position(), rest);
    EXPECT_EQ(cameraObject.GetComponent<engine::Camera>()->orthographicSize, 5.0f);
    EXPECT_EQ(game.world.Problems(), "");
}

}  // namespace
}  // namespace frontend::testing
