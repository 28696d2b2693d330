// The level map as a designer writes it in content and a player uses it: results read back into open
// levels and badges, markers pressed through the pointer, the level panel, the start buttons, the saved
// camera position and the debug unlocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battledata/LevelData.h"
#include "campaign/CameraPositionText.h"
#include "campaign/Data.h"
#include "campaign/ILevelSelectionLogic.h"
#include "campaign/LevelAchievemntsUnlock.h"
#include "campaign/LevelSelectionLogic.h"
#include "campaign/LevelSelectionScreen.h"
#include "campaign/ProgressionManager.h"
#include "campaign/RestrictedMovementOnMapCondition.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routines/Routine.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/CameraControls.h"
#include "frontend/CameraShakeData.h"

namespace campaigntest {

// A designer's event that notes its text and the name of its emitter's object.
class MapTestNote final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        // Content sets the note's text under this key; MarkerObject writes texts such as "enter 1"
        // there.
        v("text", text);
    }
    void Execute(engine::Transform* emitter) override {
        // The result reads like "enter 1 @Level 1", so a test can tell both which event list ran
        // and which object it ran for. A null emitter gives "none" instead of being dereferenced.
        Heard().push_back(text + " @" + (emitter != nullptr ? emitter->Name() : std::string("none")));
    }
    static std::vector<std::string>& Heard() {
        // One list shared by all notes of the process. It outlives a game, which is why the
        // MapGame constructor clears it before the scene loads.
        static std::vector<std::string> heard;
        return heard;
    }
    std::string text;
};
// Registered under the event interface, so that event lists in a scene, such as _enterHoverEvents,
// can hold a MapTestNote by its type name.
GW_REGISTER_POLYMORPHIC(MapTestNote, VeskEngine::Events::IEvent);

// A designer's condition list on a scene object.
class MapTestConditions final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("conditions", conditions);
    }
    // Restricting() in MapGame runs the first entry directly, so the scene has to list the
    // condition under test first.
    VeskEngine::Events::EventList<VeskEngine::Events::ICondition> conditions;
};
GW_REGISTER_COMPONENT(MapTestConditions);

namespace {

using engine::LogLevel;
using engine::Vector3;
using Mode = battle::LevelModeData::LevelMode;

// The marker table, the level scenes and the level assets are all sized or generated from this
// count. The story list in MapScene and the expected values in the tests are written out for four
// levels and need changing with it.
constexpr int kLevels = 4;
// Level number i is the scene at build index i + 1: an intro scene sits between the map and the levels,
// so a mix-up of level numbers and build indexes shows.
constexpr int BuildIndexOf(int levelNumber) {
    // The build list is map 0, intro 1, level-1 2, so level 1 gives 2. Results are stored under
    // this index too: a normal win of level 1 sets isFinished2NORMAL.
    return levelNumber + 1;
}
// Where the markers stand; the camera rests at its own default (3, 1) in front of them.
const Vector3 kMarkers[kLevels + 1] = {{}, {-4, -2}, {-1, 1}, {2, -1}, {5, 2}};
// The scene's defaultPosition is [3, 1, 0], yet the camera is expected at z -10, the depth its
// object has in the scene file. The default moves the camera across the map and leaves its depth
// alone.
const Vector3 kCameraDefault{3, 1, -10};
// Where the camera's object stands in the scene file.
const Vector3 kCameraInFile{0, 0, -10};

// Switches for the generated scene text. With the defaults the map loads without logging a
// problem, so a test can change one switch and put any message down to it.
struct MapOptions {
    // Pasted unchanged into the CameraControls text, so it has to be a mode name that component
    // knows. The tests use "SaveCurrent" and "WithNextLevel".
    const char* cameraPosition = "SaveCurrent";
    bool level3HasLockedSprite = true;
    bool trailingEmptyRow = false;
    // A marker whose level number has no row.
    bool strayMarker = false;
    // Our shipped map names the panel on the controller; the editor's own way is the other one round.
    bool panelNamesController = false;
};

std::string Vec(const Vector3& v) {
    // std::to_string writes six decimals, so marker 1 becomes [-4.000000, -2.000000], which is
    // valid JSON. z is left out.
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]";
}

// Builds the object of one marker. Its three event lists note "enter", "exit" and "clicked" with
// the level number, which the pointer tests read back. The badge goes under Stats, 0.8 above the
// marker, and Glow starts inactive so that a test can see the unlock switch it on.
std::string MarkerObject(int i) {
    const std::string n = std::to_string(i);
    return R"({"name": "Level )" + n + R"(", "transform": {"position": )" + Vec(kMarkers[i]) + R"(},
        "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider", "size": [1, 1], "isTrigger": true},
          {"type": "MapUIElement", "_levelNumber": )" +
           n + R"(,
           "_enterHoverEvents": [{"type": "MapTestNote", "text": "enter )" +
           n + R"("}],
           "_exitHoverEvents": [{"type": "MapTestNote", "text": "exit )" +
           n + R"("}],
           "_clickedEvents": [{"type": "MapTestNote", "text": "clicked )" +
           n + R"("}]}],
        "children": [{"name": "Stats", "transform": {"position": [0, 0.8]}}, {"name": "Glow", "active": false}]})";
}

// Builds the levelList entry of level i. The object paths and the level asset use the level
// number, but LevelIndex is the build index: level 2 names "Map/Level 2" and levels/level-2 with
// LevelIndex 3.
std::string Row(int i, const MapOptions& o) {
    const std::string n = std::to_string(i);
    // The leading comma belongs to this piece, so the JSON stays valid when level 3 goes without
    // its locked picture.
    const std::string locked =
        i == 3 && !o.level3HasLockedSprite ? "" : R"(, "LevelLocked": {"asset": "sprites/locked"})";
    return R"({"LevelObject": {"object": "Map/Level )" + n + R"(", "component": "SpriteRenderer"},
        "Stats": {"object": "Map/Level )" +
           n + R"(/Stats"}, "LevelRelatedUnlockVisualObject": {"object": "Map/Level )" + n + R"(/Glow"},
        "LevelIndex": )" +
           std::to_string(BuildIndexOf(i)) + R"(,
        "levelSettings": {"LevelUnlocked": {"asset": "sprites/open"})" +
           locked + R"(},
        "LevelData": {"asset": "levels/level-)" +
           n + R"("}})";
}

std::string MapScene(const MapOptions& o) {
    // Row 0 is an empty placeholder, so that level n sits at index n of levelList. Without it each
    // level would be found one row too early.
    std::string rows = "{}";
    std::string markers;
    for (int i = 1; i <= kLevels; ++i) {
        rows += ", " + Row(i, o);
        // The marker list starts empty and needs its comma from the second entry on, whereas the
        // rows already follow the placeholder.
        markers += (i > 1 ? ", " : "") + MarkerObject(i);
    }
    if (o.strayMarker)
        markers +=
            R"(, {"name": "Stray", "components": [{"type": "BoxCollider"}, {"type": "MapUIElement", "_levelNumber": 9}]})";
    // This lands at index 5, after the placeholder and the four levels.
    if (o.trailingEmptyRow) rows += R"(, {"LevelIndex": 0})";
    // The link between panel and controller is written on one side only: either this piece or
    // logicRef below is empty. Each carries its own trailing comma, so the empty one leaves valid
    // JSON.
    const std::string panelRef =
        o.panelNamesController
            ? ""
            : R"("LevelSelectionScreen": {"object": "Panel", "component": "LevelSelectionScreen"},)";
    const std::string logicRef =
        o.panelNamesController
            ? R"("_levelSelectionLogic": {"object": "Map", "component": "LevelSelectionLogic"},)"
            : "";
    // Panel starts inactive, so its contents are first set up when a level is opened. Back calls
    // BackToMap on the controller while Close calls OnDisableMenu on the panel, and the tests
    // depend on the two differing. The episodes follow the level order: level 1 has a line and
    // level 2 is silent. The Debug buttons pass their arguments from the scene, as a designer
    // would wire them.
    return R"({"objects": [
      {"name": "GlobalSettings", "components": [{"type": "GlobalSettings", "InitValues": [
         {"type": "IntegerValue", "Index": {"asset": "values/CollectedStars"}, "Value": 0},
         {"type": "IntegerValue", "Index": {"asset": "values/NonLevelStars"}, "Value": 0},
         {"type": "IntegerValue", "Index": {"asset": "values/InvestedStars"}, "Value": 0}]}]},
      {"name": "Progression", "components": [{"type": "ProgressionManager",
         "_collectedStars": {"asset": "values/CollectedStars"}, "_nonLevelStars": {"asset": "values/NonLevelStars"},
         "m_iValueInvestedStars": {"asset": "values/InvestedStars"},
         "_collectedStarsText": {"object": "Stars", "component": "Text"},
         "_chooseSoldierUI": {"object": "Panel/Pick", "component": "ChooseSoldierUI"},
         "_soldierMinMaxText": {"object": "Panel/Count", "component": "Text"}}]},
      {"name": "Stars", "components": [{"type": "Text"}]},
      {"name": "Audio", "components": [{"type": "AudioManager",
         "_UiAudioSource": {"object": "Audio/UI"}, "_mainMusicAudioSource": {"object": "Audio/Music"},
         "_mainMusicAudioSourceForFading": {"object": "Audio/Music Fade"},
         "_menuMusic": {"asset": "audio/menu-music"}, "_buttonClickSounds": [{"asset": "audio/click"}]}],
       "children": [{"name": "UI", "components": [{"type": "AudioSource"}]},
                    {"name": "Music", "components": [{"type": "AudioSource"}]},
                    {"name": "Music Fade", "components": [{"type": "AudioSource"}]}]},
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographicSize": 5},
         {"type": "CameraControls", "sizeX": [-30, -10], "sizeY": [30, 10], "cameraPosition": ")" +
           std::string(o.cameraPosition) + R"(", "defaultPosition": [3, 1, 0]}]},
      {"name": "Map", "components": [{"type": "LevelSelectionLogic", "levelList": [)" +
           rows + R"(],
          "m_levelAchievemntsUnlock": {"template": "badge", "component": "LevelAchievemntsUnlock"},
          )" +
           panelRef + R"(
          "levelModeNormal": {"asset": "modes/normal"}, "levelModeHard": {"asset": "modes/hard"}},
         {"type": "StoryManager", "m_storyDisplays": [{"goParentToDisplay": {"object": "Panel/Line"}}],
          "m_storyEpisodes": [{"asset": "story/one-line"}, {"asset": "story/silent"}, {"asset": "story/one-line"},
                              {"asset": "story/one-line"}]}],
       "children": [)" +
           markers + R"(]},
      {"name": "Panel", "active": false, "components": [{"type": "LevelSelectionScreen", )" +
           logicRef + R"(
          "m_btnStartNormalMode": {"object": "Panel/Normal", "component": "Button"},
          "m_btnStartHardMode": {"object": "Panel/Hard", "component": "Button"},
          "_cameraControls": {"object": "Main Camera", "component": "CameraControls"}}],
       "children": [
         {"name": "Normal", "components": [{"type": "Button"}]},
         {"name": "Hard", "components": [{"type": "Button"}]},
         {"name": "Back", "components": [{"type": "Button", "onClick": [
            {"object": "Map", "component": "LevelSelectionLogic", "method": "BackToMap"}]}]},
         {"name": "Close", "components": [{"type": "Button", "onClick": [
            {"object": "Panel", "component": "LevelSelectionScreen", "method": "OnDisableMenu"}]}]},
         {"name": "Line", "active": false},
         {"name": "Pick", "components": [{"type": "ChooseSoldierUI",
            "_soldierPurchaseObject": {"template": "card", "component": "SoldierPurchaseObject"},
            "_parentTransform": {"object": "Panel/Pick/Home", "component": "Transform"},
            "_parentPlacementTransform": {"object": "Panel/Pick/Placement", "component": "Transform"}}],
          "children": [{"name": "Home"}, {"name": "Placement"}]},
         {"name": "Count", "components": [{"type": "Text"}]}]},
      {"name": "Debug", "children": [
         {"name": "Unlock to 3", "components": [{"type": "Button", "onClick": [
            {"object": "Map", "component": "LevelSelectionLogic", "method": "UnlockToLevel", "argument": 3}]}]},
         {"name": "Unlock all", "components": [{"type": "Button", "onClick": [
            {"object": "Map", "component": "LevelSelectionLogic", "method": "UnlockAllLevels"}]}]},
         {"name": "Open 2", "components": [{"type": "Button", "onClick": [
            {"object": "Map", "component": "LevelSelectionLogic", "method": "ClickOnLevel", "argument": 2}]}]}]},
      {"name": "Hint", "components": [{"type": "MapTestConditions",
         "conditions": [{"type": "RestrictedMovementOnMapCondition"}]}]}
    ]})";
}

std::shared_ptr<engine::MemoryContent> MapContent(const MapOptions& o) {
    auto files = std::make_shared<engine::MemoryContent>();
    // The order here fixes the build indexes, with the map at 0 and the intro at 1. BuildIndexOf,
    // LoadScene(0) and the LevelIndex of each row rely on it.
    std::string scenes = R"("scenes/map", "scenes/intro")";
    for (int i = 1; i <= kLevels; ++i) scenes += R"(, "scenes/level-)" + std::to_string(i) + "\"";
    files->Add("build.json", R"({"scenes": [)" + scenes + "]}");
    files->Add("scenes/map.json", MapScene(o));
    files->Add("scenes/intro.json", R"({"objects": [{"name": "Intro"}]})");
    for (int i = 1; i <= kLevels; ++i) {
        const std::string n = std::to_string(i);
        // A level scene holds one named object and no game of its own; tests that need a win store
        // it themselves through Data.
        files->Add("scenes/level-" + n + ".json", R"({"objects": [{"name": "Level )" + n + R"("}]})");
        // Level i has i + 1 barracks, which is the limit of its soldier pick.
        files->Add("assets/levels/level-" + n + ".json",
                   R"({"type": "LevelData", "_buildingsCount": )" + std::to_string(i + 1) + "}");
    }
    // Unlike the two values below, the collected stars have no saveInPrefs flag. The tests expect
    // them to be summed from the level results each time the map loads.
    files->Add("assets/values/CollectedStars.json", R"({"type": "IntegerValueData"})");
    files->Add("assets/values/NonLevelStars.json", R"({"type": "IntegerValueData", "saveInPrefs": true})");
    files->Add("assets/values/InvestedStars.json", R"({"type": "IntegerValueData", "saveInPrefs": true})");
    files->Add("assets/sprites/open.json", R"({"type": "Sprite"})");
    files->Add("assets/sprites/locked.json", R"({"type": "Sprite"})");
    files->Add("assets/modes/normal.json", R"({"type": "LevelModeData", "m_levelMode": "NORMAL"})");
    files->Add("assets/modes/hard.json", R"({"type": "LevelModeData", "m_levelMode": "HARD"})");
    files->Add("assets/audio/menu-music.json", R"({"type": "AudioClip", "length": 30})");
    files->Add("assets/audio/click.json", R"({"type": "AudioClip", "length": 0.05})");
    files->Add("assets/story/one-line.json",
               R"({"type": "StoryEpisode", "m_liStoryDialouge": [{"m_strTextKey": "line"}]})");
    // An episode without dialogue, used for level 2 to show that the line slot stays hidden.
    files->Add("assets/story/silent.json", R"({"type": "StoryEpisode"})");
    files->Add(
        "templates/card.json",
        R"({"name": "Card", "components": [{"type": "RectTransform"}, {"type": "SoldierPurchaseObject"}]})");
    // The stars and the hard mark start inactive in the template, so whichever ones a test finds
    // active were lit from the results.
    files->Add("templates/badge.json", R"({"name": "Badge", "components": [{"type": "LevelAchievemntsUnlock",
        "m_liNormalModeStars": [{"object": "Badge/Star 1"}, {"object": "Badge/Star 2"}, {"object": "Badge/Star 3"}],
        "m_goHardMode": {"object": "Badge/Hard"}}],
      "children": [{"name": "Star 1", "active": false}, {"name": "Star 2", "active": false},
                   {"name": "Star 3", "active": false}, {"name": "Hard", "active": false}]})");
    return files;
}

using Stored = std::function<void(engine::PreferenceStore&)>;

// One result of a level as the level's win stores it.
struct Result {
    // The level number from 1 to 4, not the build index. The MapGame constructor converts it
    // before storing.
    int level;
    Mode mode;
    int stars;
};

// The game on the map scene, with whatever the preference store held before it started.
struct MapGame {
    // The order matters. The screen size is set before a pointer position is worked out, the notes
    // are cleared before the markers can write any, and the store is filled before the map loads,
    // because the map reads the results during its set-up. The tests look at the game after one
    // full frame.
    explicit MapGame(MapOptions options = {}, const Stored& stored = {})
        : files(MapContent(options)), loader(files) {
        engine::Input::SetScreenSize(1920, 1080);
        MapTestNote::Heard().clear();
        if (stored) stored(world.Prefs());
        // The build list has to be read before LoadScene(0), which picks the scene by its index.
        // The returned value tests false when the list loads.
        EXPECT_FALSE(loader.LoadBuildList());
        world.GetEngine().SetSceneSource(&loader);
        std::string error;
        EXPECT_TRUE(world.LoadScene(0, error)) << error;
        world.Step();
    }
    // Writes the results through Data::SaveData, so they carry the same keys as a real win. The
    // lambda may hold the vector by reference because the delegated constructor calls it before
    // returning.
    MapGame(MapOptions options, const std::vector<Result>& results)
        : MapGame(options, [&results](engine::PreferenceStore&) {
              for (const Result& r : results)
                  campaign::Data::SaveData(BuildIndexOf(r.level), true, r.mode, r.stars);
          }) {}

    engine::Object& Find(const std::string& path) {
        // The kept scene is searched second, so an object that has left the active scene is still
        // found by the same path. A missing object throws, which lets the helpers below return
        // references and use them without a null check.
        engine::Object* found = world.GetEngine().ActiveScene().Find(path);
        if (found == nullptr) found = world.GetEngine().KeptScene().Find(path);
        if (found == nullptr) throw std::runtime_error("no object " + path);
        return *found;
    }
    // Read from Instance on each call, because loading the map again brings a new controller. A
    // reference kept across a scene load would refer to the old one.
    campaign::LevelSelectionLogic& Logic() { return *campaign::LevelSelectionLogic::Instance; }
    engine::Button& ButtonAt(const std::string& path) { return *Find(path).GetComponent<engine::Button>(); }
    engine::Object& Marker(int level) { return Find("Map/Level " + std::to_string(level)); }
    frontend::CameraControls& Controls() {
        return *Find("Main Camera").GetComponent<frontend::CameraControls>();
    }
    Vector3 CameraAt() { return Find("Main Camera").GetTransform().Position(); }
    bool PanelShown() { return Find("Panel").ActiveSelf(); }
    bool Restricting() {
        // Runs the condition the way an event list would hold it, but without an emitter, so it
        // has to answer from the map's state alone.
        return Find("Hint").GetComponent<MapTestConditions>()->conditions[0]->Execute(nullptr);
    }
    int CollectedStars() { return campaign::ProgressionManager::Instance->CollectedStars(); }

    // "open", "locked" or "" for the marker's picture.
    std::string Picture(int level) {
        const auto& sprite = Marker(level).GetComponent<engine::SpriteRenderer>()->sprite;
        // A renderer without a sprite gives "", which is what a locked level without its locked
        // picture shows.
        return sprite ? sprite->Name() : "";
    }
    std::vector<campaign::LevelAchievemntsUnlock*> Badges(int level) {
        engine::Object& stats = Find("Map/Level " + std::to_string(level) + "/Stats");
        // Returns each badge under the row's Stats object, so a test can count repeated badges as
        // well as a missing one.
        return stats.GetComponentsInChildren<campaign::LevelAchievemntsUnlock>();
    }
    static int LitStars(const campaign::LevelAchievemntsUnlock& badge) {
        int lit = 0;
        // Counts the star's own active flag, so an inactive parent does not hide a lit star from
        // the count.
        for (const auto& star : badge.liNormalModeStars()) lit += star->ActiveSelf() ? 1 : 0;
        return lit;
    }

    // The pointer, where the main camera shows a world point.
    engine::Vector2 ScreenPoint(const Vector3& world) {
        // The result depends on where the camera stands now, so a point taken before a pan or
        // during a shake goes stale. The callers work it out just before they use it.
        return engine::Camera::Main()->WorldToScreenPoint(world);
    }
    void HoverMarker(int level, int frames = 3) {
        // The pointer moves once and then rests for the given frames. More frames than needed show
        // that resting on a marker does not repeat its enter event.
        world.PointerMove(ScreenPoint(Marker(level).GetTransform().Position()));
        for (int f = 0; f < frames; ++f) world.Step();
    }
    void PressMarker(int level) {
        // Worked out once and used for both halves, so press and release hit the same pixel even
        // if the camera moves in between. Each half gets a frame of its own.
        const engine::Vector2 at = ScreenPoint(Marker(level).GetTransform().Position());
        world.PointerDown(at);
        world.Step();
        world.PointerUp(at);
        world.Step();
    }
    // A mouse drag across an empty part of the map, `pixels` to the left.
    void DragMap(float pixels) {
        // Low on the right of the view, clear of every marker all the way.
        engine::Vector2 at{1400, 120};
        world.PointerDown(at);
        world.Step();
        // Ten equal moves with a frame after each: 600 pixels become steps of 60, from x 1400 to x
        // 800 at height 120. Dragging left moves the camera to the right, which is why the tests
        // expect a larger x.
        for (int f = 0; f < 10; ++f) {
            at.x -= pixels / 10;
            world.PointerMove(at);
            world.Step();
        }
        world.PointerUp(at);
        world.Step();
    }
    std::vector<std::string> LinesContaining(const std::string& fragment) {
        std::vector<std::string> out;
        // Searches the lines of all log levels and keeps their order, so a test can compare a
        // whole sequence of messages.
        for (const engine::LogEntry& line : world.LogLines())
            if (line.message.find(fragment) != std::string::npos) out.push_back(line.message);
        return out;
    }

    // The loader outlives the engine that uses it.
    std::shared_ptr<engine::MemoryContent> files;
    // Built from files, which therefore has to be declared first: members are initialised in the
    // order of declaration, whatever the initialiser list says.
    engine::ContentLoader loader;
    engine::testing::World world;
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    // The tolerance absorbs float rounding from transforms and panning. All three axes are
    // checked, so an expected camera position needs its depth of -10 as well.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Set-up from the results

TEST(LevelMap, WithNothingStoredOnlyLevelOneIsOpenWithAnUnlitBadgeAndTheStarsAreZero) {
    MapGame game;
    EXPECT_EQ(game.world.Problems(), "");
    EXPECT_EQ(game.Picture(1), "open");
    for (int level = 2; level <= kLevels; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(game.Picture(level), "locked");
        EXPECT_TRUE(game.Badges(level).empty());
        EXPECT_FALSE(game.Find("Map/Level " + std::to_string(level) + "/Glow").ActiveSelf());
    }
    // Asserted before indexing: level 1 is open and has exactly one badge, though no star on it is
    // lit.
    ASSERT_EQ(game.Badges(1).size(), 1u);
    EXPECT_EQ(MapGame::LitStars(*game.Badges(1)[0]), 0);
    EXPECT_FALSE(game.Badges(1)[0]->GoHardMode()->ActiveSelf());
    EXPECT_TRUE(game.Find("Map/Level 1/Glow").ActiveSelf());
    EXPECT_EQ(game.CollectedStars(), 0);
    EXPECT_EQ(game.Find("Stars").GetComponent<engine::Text>()->text, "0");
    // Level 1 opens without an unlock line; the lines belong to levels that have a normal star.
    EXPECT_TRUE(game.LinesContaining("DrawLevelObjectsOnMap").empty());
    EXPECT_FALSE(game.PanelShown());
    EXPECT_FALSE(game.Restricting());
    ExpectNear(game.CameraAt(), kCameraDefault);

    // The map asks for its menu music, looped.
    const auto& played = engine::AudioSystem::Get().History();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "menu-music");
    EXPECT_TRUE(played[0].loop);
}

TEST(LevelMap, TheStoredResultsOpenTheLevelsLightTheBadgesAndSumTheLevelStars) {
    struct Case {
        const char* name;
        std::vector<Result> results;
        // Per level 1 to 4: the lit stars of its one badge, or -1 for a locked level without one.
        std::vector<int> lit;
        // Whether the badge's hard mark is lit, per level 1 to 4. It takes a hard result together
        // with a normal one.
        std::vector<bool> hardMark;
        // The whole expected sequence of unlock lines. The number is the starred level, and True
        // or False tells whether a level after it was there to open: "1True" opens level 2, while
        // "4False" finds nothing behind level 4.
        std::vector<std::string> unlockLines;
        // The sum of normal and hard stars, so 1 normal and 2 hard give 3. Hard stars without a
        // normal star add nothing, but a starred level that is itself still locked does count.
        int collected;
    };
    // Level 1 is open in each case, and a normal star on level n opens level n + 1. So 2 stars on
    // level 1 give lit {2, 0, -1, -1}: two stars on level 1, an unlit badge on the newly opened
    // level 2, and no badge on 3 and 4.
    const Case cases[] = {
        {"level 1 with 2 normal stars",
         {{1, Mode::NORMAL, 2}},
         {2, 0, -1, -1},
         {false, false, false, false},
         {"LevelSelectionLogic/DrawLevelObjectsOnMap: 1True"},
         2},
        {"a hard result without a normal one is ignored",
         {{1, Mode::HARD, 3}},
         {0, -1, -1, -1},
         {false, false, false, false},
         {},
         0},
        {"a hard result with a normal one lights the hard mark and counts",
         {{1, Mode::NORMAL, 1}, {1, Mode::HARD, 2}},
         {1, 0, -1, -1},
         {true, false, false, false},
         {"LevelSelectionLogic/DrawLevelObjectsOnMap: 1True"},
         3},
        {"the last level starred logs False and opens nothing further",
         {{1, Mode::NORMAL, 3}, {2, Mode::NORMAL, 1}, {3, Mode::NORMAL, 2}, {4, Mode::NORMAL, 1}},
         {3, 1, 2, 1},
         {false, false, false, false},
         {"LevelSelectionLogic/DrawLevelObjectsOnMap: 1True",
          "LevelSelectionLogic/DrawLevelObjectsOnMap: 2True",
          "LevelSelectionLogic/DrawLevelObjectsOnMap: 3True",
          "LevelSelectionLogic/DrawLevelObjectsOnMap: 4False"},
         7},
        // Level 3 was won without level 2: level 4 opens behind it, level 3 itself stays shut.
        {"levels 1 and 3 starred",
         {{1, Mode::NORMAL, 2}, {3, Mode::NORMAL, 1}},
         {2, 0, -1, 0},
         {false, false, false, false},
         {"LevelSelectionLogic/DrawLevelObjectsOnMap: 1True",
          "LevelSelectionLogic/DrawLevelObjectsOnMap: 3True"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapGame game({}, c.results);
        EXPECT_EQ(game.world.Problems(), "");
        for (int level = 1; level <= kLevels; ++level) {
            SCOPED_TRACE(level);
            // Serves two checks: -1 means locked, while 0 and above means open with that many lit
            // stars.
            const int lit = c.lit[static_cast<std::size_t>(level - 1)];
            const auto badges = game.Badges(level);
            EXPECT_EQ(game.Logic().IsLevelUnlocked(level), lit >= 0);
            EXPECT_EQ(game.Picture(level), lit >= 0 ? "open" : "locked");
            EXPECT_EQ(game.Find("Map/Level " + std::to_string(level) + "/Glow").ActiveSelf(), lit >= 0);
            // A locked level has no badge, so the checks that index the first badge are skipped.
            if (lit < 0) {
                EXPECT_TRUE(badges.empty());
                continue;
            }
            ASSERT_EQ(badges.size(), 1u);
            EXPECT_EQ(MapGame::LitStars(*badges[0]), lit);
            EXPECT_EQ(badges[0]->GoHardMode()->ActiveSelf(), c.hardMark[static_cast<std::size_t>(level - 1)]);
            // The badge keeps the template's local placement under the row's Stats object.
            ExpectNear(badges[0]->GetTransform().Position(), kMarkers[level] + Vector3{0, 0.8f});
        }
        EXPECT_FALSE(game.Logic().IsLevelUnlocked(0)) << "row 0 is only a placeholder";
        EXPECT_EQ(game.LinesContaining("DrawLevelObjectsOnMap"), c.unlockLines);
        EXPECT_EQ(game.CollectedStars(), c.collected);
    }
}

TEST(LevelMap, ALockedLevelWithoutItsLockedPictureIsReportedAndShowsNone) {
    MapOptions options;
    options.level3HasLockedSprite = false;
    {
        // The block ends this game before the next one starts, because the controller and the
        // progression manager are reached through static Instance members.
        MapGame game(options);
        EXPECT_EQ(game.LinesContaining("is not assigned"),
                  std::vector<std::string>{"level3 is not assigned"});
        EXPECT_TRUE(game.world.Logged(LogLevel::Error, "level3 is not assigned"));
        EXPECT_EQ(game.Picture(3), "");
        // The report for level 3 does not stop the set-up: the row after it still gets its locked
        // picture.
        EXPECT_EQ(game.Picture(4), "locked");
    }
    // Open, it needs no locked picture.
    MapGame opened(options, std::vector<Result>{{1, Mode::NORMAL, 1}, {2, Mode::NORMAL, 1}});
    EXPECT_EQ(opened.world.Problems(), "");
    EXPECT_EQ(opened.Picture(3), "open");
}

// ---------------------------------------------------------------------------------------------
// The camera

TEST(LevelMap, UnderWithNextLevelTheCameraStandsOnTheMarkerAfterTheHighestStarredLevel) {
    MapOptions options;
    options.cameraPosition = "WithNextLevel";
    {
        // The highest starred level is 3, although level 2 has no star, so the camera goes to
        // marker 4 at (5, 2). It keeps its own depth of -10 rather than taking the marker's.
        MapGame game(options, std::vector<Result>{{1, Mode::NORMAL, 2}, {3, Mode::NORMAL, 1}});
        ExpectNear(game.CameraAt(), {kMarkers[4].x, kMarkers[4].y, -10});
    }
    {
        MapGame game(options, std::vector<Result>{{1, Mode::NORMAL, 2}});
        ExpectNear(game.CameraAt(), {kMarkers[2].x, kMarkers[2].y, -10});
    }
    {
        // A saved position does not count in this mode, and with no star the camera keeps its default.
        MapGame game(options, [](engine::PreferenceStore& prefs) {
            // This position differs from the default and from the markers, so using it by mistake
            // would show.
            prefs.SetString("currentCamPos", campaign::CameraPositionText::Encode({-7, 3, -10}));
        });
        ExpectNear(game.CameraAt(), kCameraDefault);
    }
}

TEST(LevelMap, UnderSaveCurrentTheCameraComesBackWhereItStoodWhenTheLevelStarted) {
    MapGame game;
    ExpectNear(game.CameraAt(), kCameraDefault);  // nothing saved: the camera's own default

    game.DragMap(600);
    const Vector3 left = game.CameraAt();
    // Guards the rest of the test: if the drag had not moved the camera, coming back to the
    // default would look like a correct restore.
    ASSERT_GT(left.x, kCameraDefault.x + 1) << "the drag pans the map";
    game.PressMarker(1);
    ASSERT_TRUE(game.PanelShown());
    game.ButtonAt("Panel/Normal").Click();

    const std::optional<std::string> saved = game.world.Prefs().GetString("currentCamPos");
    ASSERT_TRUE(saved);
    // One tag byte and three 4-byte floats make 13 bytes. Base64 writes each group of 3 bytes as 4
    // characters, so 13 bytes take 5 groups or 20 characters, and the last group holds a single
    // byte and ends in "==".
    EXPECT_EQ(saved->size(), 20u);
    EXPECT_EQ(saved->substr(18), "==");
    const campaign::CameraPositionText::Read read = campaign::CameraPositionText::Decode(*saved);
    ASSERT_TRUE(read.position) << read.error;
    ExpectNear(*read.position, left);

    // The level is played and won, then the map comes back.
    game.world.Step();
    ASSERT_EQ(game.world.GetEngine().ActiveScene().Name(), "level-1");
    // The level scene cannot be won by itself, so the win is stored directly, under build index 2
    // for level 1.
    campaign::Data::SaveData(BuildIndexOf(1), true, Mode::NORMAL, 3);
    game.world.GetEngine().LoadScene(0);
    // A requested load is carried out at the end of a frame, so the first step brings the map back
    // and the second gives it a frame of its own.
    game.world.Step();
    game.world.Step();
    ASSERT_EQ(game.world.GetEngine().ActiveScene().Name(), "map");
    ExpectNear(game.CameraAt(), left);
    EXPECT_TRUE(game.Logic().IsLevelUnlocked(2));
    EXPECT_EQ(game.CollectedStars(), 3);
    // The map was set up twice in this game but logs one line, since the first set-up found no
    // result.
    EXPECT_EQ(game.LinesContaining("DrawLevelObjectsOnMap"),
              std::vector<std::string>{"LevelSelectionLogic/DrawLevelObjectsOnMap: 1True"});
    EXPECT_EQ(game.world.Problems(), "");
}

TEST(LevelMap, TheCameraIsSavedAtRestNotWhereAShakeHasPushedIt) {
    MapGame game;
    auto shake = std::make_shared<frontend::CameraShakeData>();
    shake->SetName("long shake");
    // The shake lasts 5 seconds and the game runs for half a second, so it is still going when the
    // start button saves the camera.
    shake->m_fDuration = 5.0f;
    shake->m_fPositionMagnitude = 0.5f;
    frontend::CameraControls& controls = game.Controls();
    engine::StartRoutine(controls, controls.ShakeRoutine(shake));
    game.world.RunFor(0.5);
    game.PressMarker(1);
    const Vector3 shown = game.CameraAt();
    // Without a visible offset the final check would pass whatever was saved. A squared length of
    // 1e-6 is an offset of 0.001, ten times the tolerance of ExpectNear.
    ASSERT_GT((shown - kCameraDefault).SqrLength(), 1e-6f) << "the shake has moved the picture";
    game.ButtonAt("Panel/Normal").Click();
    const campaign::CameraPositionText::Read read =
        campaign::CameraPositionText::Decode(game.world.Prefs().GetString("currentCamPos").value_or(""));
    // A missing entry was turned into an empty text above, so it ends here with the decoder's
    // message instead of reading a value that is not there.
    ASSERT_TRUE(read.position) << read.error;
    ExpectNear(*read.position, kCameraDefault);
}

// ---------------------------------------------------------------------------------------------
// The stored camera text

TEST(CameraPositionText, IsTheBase64OfATagByteAndThreeLittleEndianFloats) {
    // 00 | 00 00 c0 3f | 00 00 10 c0 | 00 00 20 c1
    EXPECT_EQ(campaign::CameraPositionText::Encode({1.5f, -2.25f, -10.0f}), "AAAAwD8AABDAAAAgwQ==");
    // Zero, a negative zero, a very small number and one close to the float limit. They have to
    // come back exactly, hence EXPECT_EQ rather than a tolerance: the text stores the bytes of
    // each float, not rounded decimals.
    const Vector3 positions[] = {
        {1.5f, -2.25f, -10.0f}, {}, {-0.0f, 1e-30f, 3.4e38f}, {123.456f, -0.001f, -10}};
    for (const Vector3& p : positions) {
        const std::string text = campaign::CameraPositionText::Encode(p);
        EXPECT_EQ(text.size(), 20u) << text;
        const campaign::CameraPositionText::Read read = campaign::CameraPositionText::Decode(text);
        ASSERT_TRUE(read.position) << read.error;
        EXPECT_EQ(read.position->x, p.x);
        EXPECT_EQ(read.position->y, p.y);
        EXPECT_EQ(read.position->z, p.z);
        EXPECT_EQ(read.error, "");
    }
}

TEST(LevelMap, AStoredCameraTextIsReadOrReportedAndAMalformedOneLeavesTheCameraAtItsDefault) {
    // The tests build the complete log line from prefix, reason and suffix, so a change to the
    // wording has to be made here too.
    const std::string prefix = "LevelSelectionLogic: the saved \"currentCamPos\" is malformed (";
    const std::string suffix = "), so the map camera keeps its own default";
    struct Case {
        const char* name;
        std::string stored;
        std::string why;  // "" when it reads without an error
        // Where the camera ends up tells the outcomes apart: a rejected text gives the camera's
        // default at (3, 1), while a text read as the zero vector leaves it at (0, 0), where its
        // object stands.
        Vector3 camera;
    };
    // A text reads when it holds a tag byte of 0 and whole 4-byte floats, 1 + 4n bytes in all. Two
    // floats make 9 bytes and pass, while 10 bytes leave one over and fail. Fewer than three
    // floats read as the zero vector without an error, and floats after the third are ignored.
    const Case cases[] = {
        {"a known position", "AAAAwD8AABDAAAAgwQ==", "", {1.5f, -2.25f, -10}},
        {"four floats: the first three", "AAAAgEAAAEBAAAAgwQAAxkI=", "", {4, 3, -10}},
        // The zero vector is taken as the default too, and leaves the camera where its object stands.
        {"two floats: the zero vector, the camera stays", "AAAAQEAAAIBA", "", kCameraInFile},
        {"the tag alone: the zero vector", "AA==", "", kCameraInFile},
        {"not Base64", "not base64!", "not valid Base64", kCameraDefault},
        {"Base64 without padding", "AAAAwD8AABDAAAAgwQ", "not valid Base64", kCameraDefault},
        {"empty", "", "0 bytes, not a tag byte followed by whole 4-byte floats", kCameraDefault},
        {"a stray byte", "AAAAQEAAAIBABw==", "10 bytes, not a tag byte followed by whole 4-byte floats",
         kCameraDefault},
        {"another tag", "AQAAgD8AAABAAAAgwQ==", "its tag byte is 1, not 0 for a list of floats",
         kCameraDefault},
        {"x is NaN", "AAAAwH8AAAAAAAAgwQ==", "float 1 (x) is not a finite number", kCameraDefault},
        {"y is infinite", "AAAAgD8AAIB/AAAgwQ==", "float 2 (y) is not a finite number", kCameraDefault},
        {"z is minus infinity", "AAAAgD8AAABAAACA/w==", "float 3 (z) is not a finite number", kCameraDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapGame game({},
                     [&c](engine::PreferenceStore& prefs) { prefs.SetString("currentCamPos", c.stored); });
        const std::vector<std::string> errors = game.LinesContaining("currentCamPos");
        if (c.why.empty()) {
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(game.world.Problems(), "");
        } else {
            // Comparing the whole list also shows that the problem is reported once.
            EXPECT_EQ(errors, std::vector<std::string>{prefix + c.why + suffix});
            EXPECT_TRUE(game.world.Logged(LogLevel::Error, c.why));
        }
        // Every position is inside the pan limits, so the camera stands exactly there.
        ExpectNear(game.CameraAt(), c.camera);
    }

    // An entry of another kind is refused before any decoding, with a reason of its own.
    MapGame number({}, [](engine::PreferenceStore& prefs) { prefs.SetInt("currentCamPos", 7); });
    EXPECT_TRUE(number.world.Logged(LogLevel::Error, prefix + "not a text entry" + suffix));
    ExpectNear(number.CameraAt(), kCameraDefault);
}

// ---------------------------------------------------------------------------------------------
// Markers and the level panel

TEST(LevelMap, WhileThePanelIsShownMarkersIgnoreThePointerTheConditionHoldsAndTheMapStaysPut) {
    // The star on level 1 opens level 2, which gives the test a second marker that would react if
    // the panel did not block it.
    MapGame game({}, std::vector<Result>{{1, Mode::NORMAL, 2}});
    // A reference to the shared list, so it shows later notes and clear() empties the list itself.
    // It is taken after the MapGame constructor has emptied the list.
    auto& heard = MapTestNote::Heard();

    game.HoverMarker(1, 5);
    EXPECT_EQ(heard, std::vector<std::string>{"enter 1 @Level 1"}) << "once, however long the pointer stays";
    // Leaving marker 1 is heard, but arriving on marker 3 is not, because level 3 is locked.
    game.HoverMarker(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter 1 @Level 1", "exit 1 @Level 1"}))
        << "a locked level's marker ignores the pointer";
    heard.clear();

    game.PressMarker(1);
    EXPECT_EQ(heard, std::vector<std::string>{"clicked 1 @Level 1"});
    EXPECT_TRUE(game.PanelShown());
    EXPECT_TRUE(game.Restricting());
    // Opening the panel disables the camera controls, and the drag further down shows that the map
    // then stays put.
    EXPECT_FALSE(game.Controls().IsEnabled());
    EXPECT_TRUE(game.Find("Panel/Line").ActiveSelf()) << "level 1's story shows";
    // The upper number is the level's _buildingsCount, which MapContent sets to the level number
    // plus one: 2 for level 1, and 3 for level 2 later in this test.
    EXPECT_EQ(game.Find("Panel/Count").GetComponent<engine::Text>()->text, "0 / 2")
        << "the pick, set up as the panel shows, sees level 1's barracks";
    ASSERT_NE(game.Logic().LastClickedLevel(), nullptr);
    EXPECT_EQ(game.Logic().LastClickedLevel()->LevelIndex, BuildIndexOf(1));
    heard.clear();

    game.HoverMarker(2);
    game.PressMarker(2);
    game.HoverMarker(1);
    EXPECT_TRUE(heard.empty()) << "no hover and no press reaches an open level's marker";
    EXPECT_EQ(game.Logic().LastClickedLevel()->LevelIndex, BuildIndexOf(1));
    // The baseline for two checks: the camera stays here while the panel is open, and moves more
    // than one unit past it once the panel is closed.
    const Vector3 before = game.CameraAt();
    game.DragMap(600);
    ExpectNear(game.CameraAt(), before);

    game.ButtonAt("Panel/Back").Click();
    EXPECT_FALSE(game.PanelShown());
    EXPECT_FALSE(game.Restricting());
    EXPECT_TRUE(game.Controls().IsEnabled());
    EXPECT_FALSE(game.Find("Panel/Line").ActiveSelf()) << "the story's slots are hidden";
    game.HoverMarker(2);
    EXPECT_EQ(heard, std::vector<std::string>{"enter 2 @Level 2"});
    game.PressMarker(2);
    EXPECT_EQ(heard.back(), "clicked 2 @Level 2");
    EXPECT_EQ(game.Logic().LastClickedLevel()->LevelIndex, BuildIndexOf(2));
    EXPECT_FALSE(game.Find("Panel/Line").ActiveSelf()) << "level 2's story has no line";
    EXPECT_EQ(game.Find("Panel/Count").GetComponent<engine::Text>()->text, "0 / 3");
    // Closed through the panel's own method this time; the drag after it shows that this way out
    // enables the camera controls as well.
    game.ButtonAt("Panel/Close").Click();
    game.DragMap(600);
    EXPECT_GT(game.CameraAt().x, before.x + 1) << "the map pans again";
    EXPECT_EQ(game.world.Problems(), "");
}

TEST(LevelMap, OpeningALevelClicksAndTheHardButtonWorksOnlyAfterANormalStar) {
    MapGame game({}, std::vector<Result>{{1, Mode::NORMAL, 2}});
    // The menu music is already in the history. Without clearing it, the count after the press
    // would be 2 instead of 1.
    engine::AudioSystem::Get().ClearHistory();
    engine::Button& hard = game.ButtonAt("Panel/Hard");
    engine::Button& normal = game.ButtonAt("Panel/Normal");

    game.PressMarker(2);
    // Level 2 is open through level 1's star but has no normal star of its own, so it can be
    // started in normal mode alone.
    EXPECT_FALSE(hard.interactable);
    EXPECT_TRUE(normal.interactable);
    ASSERT_EQ(engine::AudioSystem::Get().History().size(), 1u);
    EXPECT_EQ(engine::AudioSystem::Get().History()[0].clip, "click");
    hard.Click();
    // Asked before any step, since a step would carry out a pending load and clear the very state
    // that is checked.
    EXPECT_FALSE(game.world.GetEngine().IsSceneLoadPending())
        << "a hard start without a normal star does nothing";

    game.ButtonAt("Panel/Back").Click();
    game.PressMarker(1);
    // The same button changes with the level that is opened: level 1 has a normal star, so its
    // hard start is allowed.
    EXPECT_TRUE(hard.interactable);
    EXPECT_TRUE(normal.interactable);
}

TEST(LevelMap, APanelOpenedClosedAndOpenedAgainStartsTheLevelOnce) {
    MapGame game({}, std::vector<Result>{{1, Mode::NORMAL, 2}});
    engine::Button& normal = game.ButtonAt("Panel/Normal");
    engine::Button& hard = game.ButtonAt("Panel/Hard");

    game.PressMarker(1);
    game.ButtonAt("Panel/Close").Click();
    EXPECT_FALSE(game.PanelShown());
    EXPECT_EQ(normal.ListenerCount(), 1u) << "closing keeps the wiring";
    game.PressMarker(2);
    game.ButtonAt("Panel/Back").Click();
    EXPECT_EQ(normal.ListenerCount(), 0u) << "the back button unwires";
    game.PressMarker(1);
    game.ButtonAt("Panel/Close").Click();
    // Close left the listeners in place, so this opening has to avoid adding a second set. The
    // counts run 1 after open and close, 0 after Back, and 1 again here. A count of 2 would handle
    // one press twice.
    game.PressMarker(1);
    EXPECT_EQ(normal.ListenerCount(), 1u);
    EXPECT_EQ(hard.ListenerCount(), 1u);

    // One press, one start: the level loads and the intro (index 1) or another level never does.
    game.world.Prefs().DeleteKey("currentCamPos");
    normal.Click();
    EXPECT_TRUE(game.world.GetEngine().IsSceneLoadPending());
    game.world.Step();
    EXPECT_EQ(game.world.GetEngine().ActiveScene().Name(), "level-1");
    EXPECT_TRUE(game.world.Prefs().HasKey("currentCamPos"));
}

TEST(LevelMap, AStartButtonStoresTheModeLoadsTheRowsSceneAfterTheFrameAndSavesTheCamera) {
    struct Case {
        int level;
        const char* button;
        const char* mode;
        const char* scene;
    };
    // Level 1 has the normal star that a hard start needs, and the same star opens level 2 for a
    // normal start, so one stored result serves both cases.
    for (const Case c :
         {Case{1, "Panel/Hard", "hard", "level-1"}, Case{2, "Panel/Normal", "normal", "level-2"}}) {
        SCOPED_TRACE(c.scene);
        MapGame game({}, std::vector<Result>{{1, Mode::NORMAL, 2}});
        // Loaded through the game's own loader, which hands out the same asset that the map row
        // refers to. That is how the test sees the mode that the start button writes into it.
        auto level = game.loader.LoadAsset<battle::LevelData>("levels/level-" + std::to_string(c.level));
        ASSERT_TRUE(level) << level.error;
        EXPECT_EQ(level.value->m_levelModeActive, nullptr);

        game.PressMarker(c.level);
        // Opening the panel saves no camera position; the start button does.
        EXPECT_FALSE(game.world.Prefs().HasKey("currentCamPos"));
        game.ButtonAt(c.button).Click();
        ASSERT_NE(level.value->m_levelModeActive, nullptr);
        EXPECT_EQ(level.value->m_levelModeActive->Name(), c.mode);
        EXPECT_EQ(game.world.GetEngine().ActiveScene().Name(), "map")
            << "the load waits for the end of the frame";
        EXPECT_TRUE(game.world.Prefs().HasKey("currentCamPos"));
        game.world.Step();
        EXPECT_EQ(game.world.GetEngine().ActiveScene().Name(), c.scene);
        // The scene has changed, but the mode has to survive on the asset, as that is how the
        // level learns which mode was chosen.
        EXPECT_EQ(level.value->m_levelModeActive->Name(), c.mode) << "the level runs on the same asset";
    }
}

// ---------------------------------------------------------------------------------------------
// Debug unlocks

TEST(LevelMap, TheDebugUnlocksOpenLevelsWithFurtherBadgesAndTouchNoResult) {
    MapGame game;
    // The argument is exclusive: 3 opens the levels below it. Level 1 was open already and gets
    // another badge, which makes 2, while level 2 gets its first.
    game.ButtonAt("Debug/Unlock to 3").Click();
    EXPECT_TRUE(game.Logic().IsLevelUnlocked(2));
    EXPECT_FALSE(game.Logic().IsLevelUnlocked(3));
    EXPECT_EQ(game.Picture(2), "open");
    EXPECT_TRUE(game.Find("Map/Level 2/Glow").ActiveSelf());
    EXPECT_EQ(game.Badges(1).size(), 2u) << "a further badge beside the first";
    EXPECT_EQ(game.Badges(2).size(), 1u);

    game.ButtonAt("Debug/Unlock all").Click();
    // Each unlock adds one badge to every level it covers. Level 1 has one from the set-up and one
    // from each of the two buttons, which makes 3. Level 2 has one from each button, and levels 3
    // and 4 have one from the last button.
    const std::size_t badges[] = {3, 2, 1, 1};
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE(level);
        EXPECT_TRUE(game.Logic().IsLevelUnlocked(level));
        EXPECT_EQ(game.Picture(level), "open");
        EXPECT_EQ(game.Badges(level).size(), badges[level - 1]);
    }
    game.HoverMarker(4);
    EXPECT_EQ(MapTestNote::Heard(), std::vector<std::string>{"enter 4 @Level 4"}) << "an opened marker works";
    EXPECT_EQ(game.CollectedStars(), 0);
    // The debug unlocks change the map in memory only, so no star entry may appear. The reload
    // below depends on that to lock level 2 again.
    EXPECT_FALSE(game.world.Prefs().HasKey(campaign::Data::StarsCountKey(BuildIndexOf(1), Mode::NORMAL)));

    // The next set-up works everything out from the results again.
    game.world.GetEngine().LoadScene(0);
    game.world.Step();
    EXPECT_FALSE(game.Logic().IsLevelUnlocked(2));
    EXPECT_EQ(game.Badges(1).size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Content and roles

TEST(LevelMap, TheMapLoadsByItsFieldNamesEitherWayThePanelAndControllerNameEachOther) {
    // Both wirings have to end in the same state, so one set of checks runs for each.
    for (const bool panelNamesController : {false, true}) {
        SCOPED_TRACE(panelNamesController ? "the panel names the controller"
                                          : "the controller names the panel");
        MapOptions options;
        options.panelNamesController = panelNamesController;
        MapGame game(options);
        EXPECT_EQ(game.world.Problems(), "");
        campaign::LevelSelectionLogic& logic = game.Logic();
        EXPECT_EQ(logic.LevelSelectionScreen.Get(),
                  game.Find("Panel").GetComponent<campaign::LevelSelectionScreen>());
        // The scene names the buttons and the camera controls on the panel, and the controller has
        // to pick them up from there. This holds whichever side names the other.
        EXPECT_EQ(logic.BtnStartNomralMode.Get(), &game.ButtonAt("Panel/Normal"));
        EXPECT_EQ(logic.BtnStartHardMode.Get(), &game.ButtonAt("Panel/Hard"));
        EXPECT_EQ(logic.levelModeHard->m_levelMode, Mode::HARD);
        EXPECT_EQ(logic.cam.Get(), &game.Controls());
        EXPECT_EQ(campaign::ILevelSelectionLogic::Instance.Get(), &logic) << "the pick sees this controller";
        game.PressMarker(1);
        EXPECT_TRUE(game.PanelShown());
        // A scene-wired ClickOnLevel opens the panel of the level it names.
        game.ButtonAt("Panel/Close").Click();
        game.ButtonAt("Debug/Open 2").Click();
        EXPECT_TRUE(game.PanelShown());
        EXPECT_EQ(game.Logic().LastClickedLevel()->LevelIndex, BuildIndexOf(2));
    }
}

TEST(LevelMap, AnEmptyRowIsDroppedWhenTheMapLoadsAndAMarkerWithoutARowIsReported) {
    MapOptions options;
    options.trailingEmptyRow = true;
    options.strayMarker = true;
    // All four levels are starred so that level 4 looks for a row after its own. Had the empty row
    // been kept, level 4 would no longer be the last one, and its line would not say False.
    MapGame game(options,
                 std::vector<Result>{
                     {1, Mode::NORMAL, 1}, {2, Mode::NORMAL, 1}, {3, Mode::NORMAL, 1}, {4, Mode::NORMAL, 1}});
    // The placeholder and four levels remain. An empty row 0 is kept and an empty last row is
    // dropped, so the position decides, not the emptiness alone.
    EXPECT_EQ(game.Logic().levelList.size(), 5u);
    EXPECT_TRUE(game.world.Logged(LogLevel::Warning, "row 5 of levelList names nothing and is dropped"));
    EXPECT_EQ(game.LinesContaining("DrawLevelObjectsOnMap: 4").back(),
              "LevelSelectionLogic/DrawLevelObjectsOnMap: 4False");
    EXPECT_TRUE(
        game.world.Logged(LogLevel::Error,
                          "MapUIElement: _levelNumber 9 names no level of the map's levelList (levels 1 "
                          "to 4), so this marker never opens a level"));
}

TEST(LevelMap, ASecondControllerRemovesOnlyItsOwnComponent) {
    MapGame game;
    campaign::LevelSelectionLogic& first = game.Logic();
    engine::Object& other = game.world.Create("Second map");
    other.AddComponent<campaign::LevelSelectionLogic>();
    // The second controller notices the first one while this frame runs, so the checks have to
    // come after it.
    game.world.Step();
    EXPECT_EQ(&game.Logic(), &first);
    // The component goes but its object stays, since the object may carry other components that
    // have nothing to do with the map.
    EXPECT_EQ(other.GetComponent<campaign::LevelSelectionLogic>(), nullptr);
    EXPECT_EQ(game.world.GetEngine().ActiveScene().Find("Second map"), &other);
    EXPECT_EQ(game.Badges(1).size(), 1u) << "the second copy decorated nothing";
}

TEST(RestrictedMovementOnMapCondition, IsFalseWithoutAMap) {
    engine::testing::World world;
    campaign::RestrictedMovementOnMapCondition condition;
    // No controller exists in this World, so the condition has to treat that as no restriction
    // instead of using a missing map. It may not depend on a map that an earlier test ran in the
    // same process.
    EXPECT_FALSE(condition.Execute(nullptr));
}

}  // namespace
}  // namespace campaigntest
