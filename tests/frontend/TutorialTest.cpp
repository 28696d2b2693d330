// A level's tutorial wired in content as a designer wires it: its steps, their texts in a string table,
// the overlay button, the panel and cutout places, and the match controller that relays game events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/Utility.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationService.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/tutorial/TutorialComponent.h"

namespace frontend::testing {

// What the designer's lists did, in order.
std::vector<std::string>& TutorialRuns() {
    // Created on first use and shared by the records and the tests. It outlives a Level, so the
    // Level constructor empties it.
    static std::vector<std::string> runs;
    return runs;
}

// Notes its label in TutorialRuns.
class TutorialTestRecord final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        // The key that the level's JSON uses for the text to note.
        v("label", label);
    }
    // Records from different lists all append to the same vector, so a test can compare the order
    // across the set-up, success and end lists.
    void Execute(engine::Transform* /*emitter*/) override { TutorialRuns().push_back(label); }
    std::string label;
};
// Lets content name this type wherever a list of IEvent is read.
GW_REGISTER_POLYMORPHIC(TutorialTestRecord, VeskEngine::Events::IEvent);

// A battle object's event list, run by the test as the battle would run it.
class TutorialTestList final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        // The key under which the "Battle" object's list is written.
        v("events", events);
    }
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> events;
};
// Lets the level's scene file name this class as a component type.
GW_REGISTER_COMPONENT(TutorialTestList);

namespace {

using engine::LogLevel;
using engine::Vector2;

constexpr double kFrame = 0.125;  // sums of eighths are exact

// A UI element's RectTransform, centred, of this size at this position.
std::string Rect(float x, float y, float w, float h, const char* anchors = "[0.5, 0.5]") {
    // The anchors argument is JSON text and serves as both minimum and maximum. With both at one
    // point, sizeDelta is the size itself, so stretched rectangles cannot be made here and are
    // written out in the scene.
    return std::string(R"({"type": "RectTransform", "anchorMin": )") + anchors + R"(, "anchorMax": )" +
           anchors + R"(, "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}";
}

std::string Label(const std::string& name, float y) {
    // Starts on the entry NONE, which reads "-". A label the tutorial failed to set would show
    // that dash in Shown().
    return R"({"name": ")" + name + R"(", "components": [)" + Rect(0, y, 380, 40) +
           R"(, {"type": "Text"}, {"type": "LocalizedTextLabel",
              "StringReference": {"table": "TutorialTable", "entry": "NONE"}}]})";
}

// The level: a tutorial "Tutorial A" with `steps` (a JSON array of TutorialPoint records), the match
// controller, and a battle object whose list the test runs.
std::shared_ptr<engine::MemoryContent> LevelContent(const std::string& steps,
                                                    const std::string& battleEvents = "[]",
                                                    const std::string& setupEvents = "[]") {
    // The three arguments are JSON arrays pasted into the scene as they are; "[]" leaves a list
    // empty.
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/level"]})");
    files->Add("assets/locales/en.json", R"({"type": "Locale", "code": "en", "displayName": "English"})");
    files->Add("assets/locales/LocalizationSettings.json", R"({"type": "LocalizationSettings",
        "availableLocales": [{"asset": "locales/en"}], "fallbackLocale": {"asset": "locales/en"},
        "startupLocale": {"asset": "locales/en"}})");
    // A step's text asset is looked up by its name: T_ONE is the header, T_ONE-desc the
    // description and T_ONE-prompt the prompt. T_FOUR has no prompt entry, which goes with the
    // empty _strPrompt in its asset.
    files->Add("strings/TutorialTable.json", R"({"entries": {
        "NONE": {"en": "-"},
        "T_ONE": {"en": "Welcome"}, "T_ONE-desc": {"en": "Hold the ford."}, "T_ONE-prompt": {"en": "Tap on"},
        "T_TWO": {"en": "Villagers"}, "T_TWO-desc": {"en": "They come to the pool."},
        "T_TWO-prompt": {"en": "Wait"},
        "T_THREE": {"en": "Barracks"}, "T_THREE-desc": {"en": "Train them."},
        "T_THREE-prompt": {"en": "Tap a barracks"},
        "T_FOUR": {"en": "Ready"}, "T_FOUR-desc": {"en": "Here they come."}}})");
    // The texts h, d and p are not what the tests expect on screen: the words come from the table
    // entries named after the asset.
    for (const char* name : {"T_ONE", "T_TWO", "T_THREE"})
        files->Add(
            std::string("assets/tutorial/") + name + ".json",
            R"({"type": "TutorialTextObject", "_strHeader": "h", "_strDesc": "d", "_strPrompt": "p"})");
    // No waves, so the battle brings nothing of its own into the tests.
    files->Add("assets/levels/none.json", R"({"type": "LevelData", "enemyWaves": []})");
    files->Add("assets/tutorial/T_FOUR.json",
               R"({"type": "TutorialTextObject", "_strHeader": "h", "_strDesc": "d", "_strPrompt": ""})");
    // The button on the panel calls ProceedWithTutorial, so a tap on the panel is a tap on the
    // overlay. The objects under Places only mark where a step wants the panel or the cutout. The
    // object's name "Tutorial A" is also the preference key that StoredKey reads. The canvas is
    // laid out for 1920 x 1080, the screen size that Level sets.
    files->Add("scenes/level.json", R"({"objects": [
      {"name": "Match", "components": [{"type": "GameManager",
         "_tutorialComponent": {"object": "Canvas/Tutorial A", "component": "TutorialComponent"},
         "_bossBaseUnit": {"object": "Keep", "component": "BaseUnit"}}]},
      {"name": "Spawner", "components": [{"type": "SpawnManager", "m_bTriggerStartSpawnExternal": true,
         "_levelData": {"asset": "levels/none"}}]},
      {"name": "Keep", "components": [{"type": "BaseUnit"}]},
      {"name": "Battle", "components": [{"type": "TutorialTestList", "events": )" +
                                        battleEvents + R"(}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"},
         {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}], "children": [
        {"name": "Places", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
           "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
          {"name": "Top Panel", "components": [)" +
                                        Rect(0, -150, 600, 200, "[0.5, 1]") + R"(]},
          {"name": "Low Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
             "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 40], "sizeDelta": [-200, 180]}]},
          {"name": "Pool Cutout", "components": [)" +
                                        Rect(300, 100, 500, 120, "[0, 0]") + R"(]}
        ]},
        {"name": "Tutorial A", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
           "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "TutorialComponent",
           "_liTutorialStartPoints": )" +
                                        steps + R"(,
           "m_liTutorialSetupEvents": )" +
                                        setupEvents +
                                        R"(,
           "m_liTutorialEndEvents": [{"type": "TutorialTestRecord", "label": "end"}],
           "m_liTutorialAlreadyDonevents": [{"type": "TutorialTestRecord", "label": "already done"}],
           "_transCutout": {"object": "Canvas/Tutorial A/UI/Cutout", "component": "RectTransform"},
           "_transTextPannel": {"object": "Canvas/Tutorial A/UI/Panel", "component": "RectTransform"},
           "_headerText": {"object": "Canvas/Tutorial A/UI/Panel/Header", "component": "LocalizedTextLabel"},
           "_descText": {"object": "Canvas/Tutorial A/UI/Panel/Desc", "component": "LocalizedTextLabel"},
           "_promtText": {"object": "Canvas/Tutorial A/UI/Panel/Prompt", "component": "LocalizedTextLabel"},
           "m_goForwardImage": {"object": "Canvas/Tutorial A/UI/Panel/Forward"},
           "_buttonClickOverlay": {"object": "Canvas/Tutorial A/UI/Panel", "component": "Button"},
           "_goTutorialUI": {"object": "Canvas/Tutorial A/UI"}}], "children": [
          {"name": "UI", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}], "children": [
            {"name": "Cutout", "components": [)" +
                                        Rect(0, 0, 10, 10) + R"(, {"type": "Image"}]},
            {"name": "Panel", "components": [)" +
                                        Rect(0, 0, 400, 160) + R"(, {"type": "Image"},
               {"type": "Button", "onClick": [{"object": "Canvas/Tutorial A", "component": "TutorialComponent",
                  "method": "ProceedWithTutorial"}]}], "children": [
              )" + Label("Header", 50) + ", " +
                                        Label("Desc", 0) + ", " + Label("Prompt", -50) + R"(,
              {"name": "Forward", "components": [)" +
                                        Rect(180, -60, 20, 20) + R"(, {"type": "Image"}]}
            ]}
          ]}
        ]}
      ]}
    ]})");
    return files;
}

// One step record.
std::string Step(const char* text, const char* how, const char* success, const char* places = "") {
    // The how argument holds the JSON members that decide what moves the step on; success is the
    // label noted when the step is done.
    std::string record = R"({"_turialTextObject": {"asset": "tutorial/)" + std::string(text) + R"("}, )" +
                         how + R"(, "_liSucessEvents": [{"type": "TutorialTestRecord", "label": ")" +
                         success + R"("}])";
    // The comma is added only when there are further members, since a trailing one would not be
    // valid JSON.
    if (*places != '\0') record += std::string(", ") + places;
    return record + "}";
}
// Goes on by a tap or a long press. Tests that need a timer write _iSecToContinue out themselves.
const char* kTap = R"("_bTapOnScreenToContinue": true)";
// Hides the interface until a game event for the step's text arrives.
const char* kSleep = R"("_isTutorialSleeping": true)";

// The level played on a world of its own; `keptPrefs` true reopens the store the last level left.
struct Level {
    explicit Level(std::shared_ptr<engine::MemoryContent> content)
        : files(std::move(content)), loader(files) {
        // The list is static, so it still holds the labels of the test that ran before.
        TutorialRuns().clear();
        engine::Input::SetScreenSize(1920, 1080);
        std::string error;
        EXPECT_FALSE(loader.LoadBuildList());
        world.GetEngine().SetSceneSource(&loader);
        EXPECT_TRUE(engine::Localization().Open(loader, files, error)) << error;
    }

    // Kept apart from the constructor so that a test chooses when the level starts. The one frame
    // run here already opens the first step, and tests that count time include it.
    void Load() {
        std::string error;
        EXPECT_TRUE(world.LoadScene(0, error)) << error;
        world.Step(kFrame);
    }

    engine::Object& Find(const std::string& path) {
        engine::Object* found = world.GetEngine().ActiveScene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // Looked up afresh on each call, so after the level is loaded again it gives the new scene's
    // component.
    TutorialComponent& Tutorial() { return *Find("Canvas/Tutorial A").GetComponent<TutorialComponent>(); }
    std::string TextOf(const std::string& label) {
        return Find("Canvas/Tutorial A/UI/Panel/" + label).GetComponent<engine::Text>()->text;
    }
    // What the player reads: header, description and prompt, or "(hidden)".
    std::string Shown() {
        // Checked first, because the labels of a hidden interface can still be found and read. The
        // state in the hierarchy counts, so a hidden parent hides it too.
        if (!Find("Canvas/Tutorial A/UI").ActiveInHierarchy()) return "(hidden)";
        return TextOf("Header") + " | " + TextOf("Desc") + " | " + TextOf("Prompt");
    }
    // Computed anew on each call, because a step may move the panel.
    Vector2 PanelCentre() {
        return Find("Canvas/Tutorial A/UI/Panel")
            .GetComponent<engine::RectTransform>()
            ->ScreenRect()
            .Center();
    }
    void Tap() {
        // Read once, so the release lands where the press did even if the panel moves between the
        // two. The press lasts one frame, 0.125 s, well short of the 0.5 s of a long press.
        const Vector2 at = PanelCentre();
        world.PointerDown(at);
        world.Step(kFrame);
        world.PointerUp(at);
        world.Step(kFrame);
    }
    void RunBattleList() {
        // The test runs the list by hand, so it decides which step is current when the events
        // arrive.
        VeskEngine::Events::Utility::Emit(&Find("Battle").GetTransform(),
                                          Find("Battle").GetComponent<TutorialTestList>()->events);
    }
    // A missing key also reads as 0, so 0 means only that the tutorial is not recorded as done.
    [[nodiscard]] int StoredKey() { return world.Prefs().GetInt("Tutorial A", 0); }

    // Members are destroyed in reverse order: the world goes first, while the loader and files its
    // engine uses are still there.
    std::shared_ptr<engine::MemoryContent> files;
    engine::ContentLoader loader;
    engine::testing::World world;
};

// T_FOUR stands last because it has no prompt, so the tests also see an empty prompt replace the
// one of the step before.
std::string ThreeTapSteps() {
    return std::string("[") + Step("T_ONE", kTap, "one done") + ", " + Step("T_TWO", kTap, "two done") +
           ", " + Step("T_FOUR", kTap, "four done") + "]";
}

TEST(Tutorial, AFirstRunOfTapStepsShowsEachStepEndsOnceAndIsRememberedForTheNextVisit) {
    Level level(LevelContent(ThreeTapSteps()));
    level.Load();
    EXPECT_EQ(level.Shown(), "Welcome | Hold the ford. | Tap on");
    EXPECT_TRUE(level.Find("Canvas/Tutorial A/UI/Panel/Forward").ActiveSelf())
        << "a tap step shows the arrow";
    level.Tap();
    EXPECT_EQ(level.Shown(), "Villagers | They come to the pool. | Wait");
    level.Tap();
    EXPECT_EQ(level.Shown(), "Ready | Here they come. | ") << "a step without a prompt text shows none";
    EXPECT_EQ(level.StoredKey(), 0) << "not completed before the last step";
    // The last step's own success list runs before the end list, and the interface closes.
    level.Tap();
    EXPECT_EQ(level.Shown(), "(hidden)");
    EXPECT_EQ(TutorialRuns(), (std::vector<std::string>{"one done", "two done", "four done", "end"}));
    EXPECT_EQ(level.StoredKey(), 1) << "remembered under the tutorial object's name";
    level.world.Step(kFrame);
    EXPECT_TRUE(level.world.Prefs().HasKey("Tutorial A"));
    // The interface is hidden now, so this tap must add nothing to the four labels.
    level.Tap();
    EXPECT_EQ(TutorialRuns().size(), 4u) << "a tap after the end does nothing";

    // The next visit: the done list, then the end list, and no step.
    TutorialRuns().clear();
    // Loads the same scene again in the same world, so the preference stored by the first visit is
    // still there to be read.
    level.world.GetEngine().LoadScene(0);
    level.world.Step(kFrame);
    level.world.Step(kFrame);
    EXPECT_EQ(level.Shown(), "(hidden)");
    // None of the steps' success labels appears, so no step was opened on the way to the end list.
    EXPECT_EQ(TutorialRuns(), (std::vector<std::string>{"already done", "end"}));
    level.Tap();
    EXPECT_EQ(TutorialRuns().size(), 2u);
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(Tutorial, AStepTimerRunsOnRealTimeWhilePausedAndOnlyForItsOwnStep) {
    // A tap step with a 3 s timer, then a step with a 10 s timer, then a tap step.
    Level level(LevelContent(
        std::string("[") + Step("T_ONE", R"("_bTapOnScreenToContinue": true, "_iSecToContinue": 3)", "one") +
        ", " + Step("T_TWO", R"("_iSecToContinue": 10)", "two") + ", " + Step("T_FOUR", kTap, "four") + "]"));
    level.Load();
    // With game time stopped, only a timer that counts real time can run out.
    engine::Time::SetTimeScale(0.0f);
    // Load has already run one frame, so the other 0.875 s bring the first step to 1 s, well
    // before its own 3 s.
    level.world.RunFor(1.0 - kFrame, kFrame);
    level.Tap();  // at about 1 s: on to the 10 s step
    EXPECT_EQ(level.Shown(), "Villagers | They come to the pool. | Wait");
    EXPECT_FALSE(level.Find("Canvas/Tutorial A/UI/Panel").GetComponent<engine::Button>()->interactable)
        << "a step that is no tap step does not take taps";
    level.Tap();
    EXPECT_EQ(level.Shown(), "Villagers | They come to the pool. | Wait") << "so a tap does not move it on";
    // The 10 s step opened with the release of the first tap. The second tap took about 0.25 s, so
    // after these 9 s it has been open for about 9.25 s. The first step's 3 s passed on the way;
    // had they still counted, T_FOUR would be showing already.
    level.world.RunFor(9.0, kFrame);  // the first timer ran out on the way: not its step any more
    EXPECT_EQ(level.Shown(), "Villagers | They come to the pool. | Wait");
    // About 10.25 s since the step opened, so its own timer has run out.
    level.world.RunFor(1.0, kFrame);
    EXPECT_EQ(level.Shown(), "Ready | Here they come. | ")
        << "10 s of real time after its set-up, time stopped";
    EXPECT_EQ(TutorialRuns(), (std::vector<std::string>{"one", "two"}));
    // The tutorial must leave the time scale as it found it.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The time scale is static and would otherwise stay at 0 for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST(Tutorial, ALongPressOnATapStepGoesOnOnceOnGameTime) {
    // T_THREE takes no taps, and its -1 starts no timer, so in this test it stays open until
    // ProceedWithTutorial is called directly.
    const std::string fourTaps =
        std::string("[") + Step("T_ONE", kTap, "one") + ", " + Step("T_TWO", kTap, "two") + ", " +
        Step("T_THREE", R"("_iSecToContinue": -1)", "three") + ", " + Step("T_FOUR", kTap, "four") + "]";
    Level level(LevelContent(fourTaps));
    level.Load();
    // May be read once for the whole test, since none of these steps names another place for the
    // panel.
    const Vector2 at = level.PanelCentre();

    // Released at 0.375 s (off the overlay, so it is no tap either): no step; pressed again, the count
    // starts from nothing.
    level.world.PointerDown(at);
    level.world.RunFor(3 * kFrame, kFrame);
    // The panel is 400 x 160 around the middle of the screen, so the corner lies far outside it
    // and the release gives no click.
    level.world.PointerUp({5, 5});
    level.world.Step(kFrame);
    EXPECT_EQ(level.Shown(), "Welcome | Hold the ford. | Tap on")
        << "a release before 0.5 s is no long press";
    // Emptied so that the list checked below holds only what the second press causes.
    level.world.ClearLog();
    TutorialRuns().clear();
    level.world.PointerDown(at);
    // If the 0.375 s of the first press were carried over, the count would pass 0.5 s within these
    // frames and the step would change. The same text shows that it began at zero.
    level.world.RunFor(3 * kFrame, kFrame);
    EXPECT_EQ(level.Shown(), "Welcome | Hold the ford. | Tap on");
    level.world.Step(kFrame);  // 0.5 s held, reaching counts
    EXPECT_EQ(level.Shown(), "Villagers | They come to the pool. | Wait");
    // The release of that press is on the overlay: its click must not take the step just opened too.
    level.world.PointerUp(at);
    // The first of these two frames brings the release and with it a possible click; by the end of
    // the second, the overlay must take taps again.
    level.world.Step(kFrame);
    level.world.Step(kFrame);
    EXPECT_EQ(level.Shown(), "Villagers | They come to the pool. | Wait");
    // If the click had counted as well, "two" would follow here.
    EXPECT_EQ(TutorialRuns(), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(level.Find("Canvas/Tutorial A/UI/Panel").GetComponent<engine::Button>()->interactable)
        << "the overlay takes taps again after that release";
    level.Tap();
    EXPECT_EQ(level.Shown(), "Barracks | Train them. | Tap a barracks") << "the next tap is a tap again";

    // Not a tap step: holding does nothing.
    level.world.PointerDown(at);
    // One second is twice the time a long press needs, and the release on the panel must not count
    // as a tap either.
    level.world.RunFor(1.0, kFrame);
    level.world.PointerUp(at);
    level.world.Step(kFrame);
    EXPECT_EQ(level.Shown(), "Barracks | Train them. | Tap a barracks");

    // Game time: at time scale 0 a hold never completes.
    level.Find("Canvas/Tutorial A").GetComponent<TutorialComponent>()->ProceedWithTutorial();
    // T_FOUR, the last step and a tap step, is open by now, so only the stopped game time can keep
    // the hold from completing.
    engine::Time::SetTimeScale(0.0f);
    level.world.PointerDown(at);
    // Two seconds of frames pass, but the held time counted in game time stays at zero.
    level.world.RunFor(2.0, kFrame);
    EXPECT_EQ(level.Shown(), "Ready | Here they come. | ");
    level.world.PointerUp(at);
    level.world.Step(kFrame);
    engine::Time::SetTimeScale(1.0f);
    // The long press did not complete, so nothing holds the click back, and it ends the tutorial.
    EXPECT_EQ(level.Shown(), "(hidden)") << "the tap of that release still counts";
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(Tutorial, ASleepingStepHidesTheInterfaceAndGoesOnByTheGameEventForItsText) {
    // Step 2 sleeps until the battle reports T_TWO; the battle's list asks once for T_ONE, then for T_TWO.
    const std::string steps =
        std::string("[") +
        Step("T_ONE", kTap, "one",
             R"("_transTextPannel": {"object": "Canvas/Places/Top Panel", "component": "RectTransform"})") +
        ", " + Step("T_TWO", kSleep, "two") + ", " +
        Step("T_THREE", kTap, "three",
             R"("_transTextPannel": {"object": "Canvas/Places/Low Panel", "component": "RectTransform"},
                                      "_transCutout": {"object": "Canvas/Places/Pool Cutout", "component": "RectTransform"})") +
        "]";
    // The first event moves on from T_TWO each time the list runs while that step is current. The
    // second is meant for T_THREE and works on the first run only, whether or not it then fits the
    // current step.
    const std::string battle =
        R"([{"type": "OnNextTutorialEvent", "_tutorialObject": {"asset": "tutorial/T_TWO"}},
        {"type": "OnNextTutorialEvent", "_onlyExecuteOnce": true, "_tutorialObject": {"asset": "tutorial/T_THREE"}}])";
    Level level(LevelContent(steps, battle, R"([{"type": "TutorialTestRecord", "label": "setup"}])"));
    level.Load();
    // Compared on screen, because the panel and the places have different parents.
    auto screen = [&](const std::string& path) {
        return level.Find(path).GetComponent<engine::RectTransform>()->ScreenRect();
    };
    EXPECT_EQ(screen("Canvas/Tutorial A/UI/Panel"), screen("Canvas/Places/Top Panel"))
        << "the panel is moved";

    // T_ONE is current, so neither event fits. This run still uses up the once-only event, which
    // matters further down.
    level.RunBattleList();
    EXPECT_EQ(level.Shown(), "Welcome | Hold the ford. | Tap on") << "an event for another step is ignored";
    level.Tap();
    EXPECT_EQ(level.Shown(), "(hidden)") << "a sleeping step hides the interface";
    EXPECT_FALSE(level.Find("Canvas/Tutorial A/UI/Panel/Forward").ActiveSelf()) << "and sets the picture";
    EXPECT_TRUE(level.Find("Canvas/Tutorial A/UI/Panel").GetComponent<engine::Button>()->interactable)
        << "the overlay stays as the step before left it";
    // 5 s of frames must change nothing: only the event for T_TWO wakes this step.
    level.world.RunFor(5.0, kFrame);
    EXPECT_EQ(level.Shown(), "(hidden)") << "it has no timer";

    // The once-only event for T_THREE was used up by the first run, while T_ONE was current; without
    // that, this run would take step three at once as well.
    level.RunBattleList();
    EXPECT_EQ(level.Shown(), "Barracks | Train them. | Tap a barracks") << "the T_TWO event moved it on";
    // The parents of the panel and of the places both fill the canvas, so the same anchors and
    // offsets give the same rectangle on screen.
    EXPECT_EQ(screen("Canvas/Tutorial A/UI/Panel"), screen("Canvas/Places/Low Panel"));
    EXPECT_EQ(screen("Canvas/Tutorial A/UI/Cutout"), screen("Canvas/Places/Pool Cutout"));
    // T_THREE is current, and the list still holds an event for it. Nothing moves, because that
    // event was spent on the first run.
    level.RunBattleList();
    EXPECT_EQ(level.Shown(), "Barracks | Train them. | Tap a barracks")
        << "the once-only event for this step already ran; the T_TWO one is for a past step";
    // The set-up list runs each time a step opens, the sleeping one included, and after the
    // success list of the step before. "three" is missing because that step is still open.
    EXPECT_EQ(TutorialRuns(), (std::vector<std::string>{"setup", "one", "setup", "two", "setup"}));
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(Tutorial, AStepWhoseSuccessListAsksForItselfGoesOnOnce) {
    // Written by hand because Step() puts a single record in the success list, while this one
    // needs a second event that asks to go on from the very step whose list is running.
    const std::string steps =
        R"([{"_turialTextObject": {"asset": "tutorial/T_ONE"}, "_bTapOnScreenToContinue": true,
             "_liSucessEvents": [{"type": "TutorialTestRecord", "label": "one"},
                                 {"type": "OnNextTutorialEvent", "_tutorialObject": {"asset": "tutorial/T_ONE"}}]},
            )" +
        Step("T_TWO", kTap, "two") + "]";
    Level level(LevelContent(steps));
    level.Load();
    // The tap runs the success list of T_ONE, and its second event asks for T_ONE again while that
    // step is still current. If the request were obeyed, the list would run once more and a second
    // step would be taken.
    level.Tap();
    EXPECT_EQ(level.Shown(), "Villagers | They come to the pool. | Wait") << "one step on, not past the end";
    // A single "one" shows that the list was not started again from within itself.
    EXPECT_EQ(TutorialRuns(), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(level.world.Logged(LogLevel::Warning, "step 0 asked to go on from its own success events"));
    // There are just two steps, so one step too many would have completed the tutorial and stored
    // 1.
    EXPECT_EQ(level.StoredKey(), 0);
}

TEST(Tutorial, ATutorialWithoutStepsActsAsCompleted) {
    Level level(LevelContent("[]"));
    level.Load();
    EXPECT_EQ(level.Shown(), "(hidden)");
    // The end list runs on the first visit, not the list for a tutorial already done, because
    // nothing was stored before.
    EXPECT_EQ(TutorialRuns(), (std::vector<std::string>{"end"}));
    EXPECT_EQ(level.StoredKey(), 1);
    EXPECT_TRUE(level.world.Logged(LogLevel::Warning, "no step 0 among 0 steps"));
    // A direct call after the end must not run the end list a second time.
    level.Tutorial().ProceedWithTutorial();
    EXPECT_EQ(TutorialRuns().size(), 1u);
}

TEST(Tutorial, CopyingARectanglePlacesTheTargetWhereTheSourceIs) {
    engine::testing::World world;
    engine::Input::SetScreenSize(1920, 1080);
    engine::Object& canvas = world.Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    // The fields are listed in the order the initialisers below use, so reordering them would
    // change the cases without an error.
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, size;
    };
    // Stretched anchors make the size relative: between anchors 0 and 1, a width of -200 means 200
    // less than the parent's width. Where the anchors meet, the value is the size itself, such as
    // 300 x 100 in the first case.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {300, 100}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-200, 180}},               // stretched along the bottom
        {{0, 1}, {0, 1}, {0, 1}, {30, -30}, {250, 90}},                  // hung from the top left
        {{0.2f, 0.1f}, {0.8f, 0.9f}, {1, 0.25f}, {-15, 5}, {-40, -60}},  // stretched both ways
    };
    for (const Case& c : cases) {
        // The source and the target share one parent, so equal properties must give equal
        // rectangles.
        engine::Object& from = world.GetEngine().CreateObject("From", &canvas.GetTransform());
        auto& source = from.AddComponent<engine::RectTransform>();
        source.SetAnchorMin(c.anchorMin);
        source.SetAnchorMax(c.anchorMax);
        source.SetPivot(c.pivot);
        source.SetAnchoredPosition(c.position);
        source.SetSizeDelta(c.size);
        // An uneven scale, so that a copy which leaves it out or swaps its axes is noticed.
        from.GetTransform().SetLocalScale({1.5f, 0.5f, 1});
        engine::Object& to = world.GetEngine().CreateObject("To", &canvas.GetTransform());
        // Left at its defaults, so whatever matches the source afterwards was put there by the
        // copy.
        auto& target = to.AddComponent<engine::RectTransform>();
        TutorialComponent::CopyRectTransformProperties(source, target);
        // The horizontal position is printed on failure; it differs in all four cases and so names
        // the one that failed.
        EXPECT_EQ(target.ScreenRect(), source.ScreenRect()) << c.position.x;
        // The offsets are compared as well, because different anchors and offsets can give the
        // same rectangle on screen.
        EXPECT_EQ(target.OffsetMin(), source.OffsetMin());
        EXPECT_EQ(target.OffsetMax(), source.OffsetMax());
        EXPECT_EQ(to.GetTransform().LocalScale(), from.GetTransform().LocalScale());
    }
}

}  // namespace
}  // namespace frontend::testing
