/*
 * Checks calls that are wired up as data: a target object, an optional component, a method name
 * and an optional argument. Loading a scene resolves each entry into a call held by a list such as
 * onClick, and invoking the list runs the calls in order. The Menu component writes down each call
 * it receives in its calls member, which most checks here compare with the expected lines. The
 * last test builds the same kind of call from code, without JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/PersistentCall.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

class ContentPersistentCalls : public MemoryLoader {
protected:
    // The mode is a valid argument for Pick. The level exists so that a test can offer an asset of
    // the wrong class.
    void SetUp() override {
        files->Add("assets/modes/hard.json", R"({"type": "Mode"})");
        files->Add("assets/levels/one.json", R"({"type": "Level"})");
    }
};

TEST_F(ContentPersistentCalls, ResolveWhenTheSceneLoadsAndInvokeInOrder) {
    // "Lanes" and "Panel" stand after the Menu that refers to them, so targets and arguments must
    // be looked up once the whole tree exists. Each entry exercises another kind of argument, from
    // none at all to an asset, an object and a component.
    Build(R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Menu", "components": [{"type": "Menu",
                "onClick": [
                    {"object": "Canvas/Menu", "component": "Menu", "method": "Resume"},
                    {"object": "Canvas/Menu", "component": "Menu", "method": "SetSpeed", "argument": 3},
                    {"object": "Canvas/Menu", "component": "Menu", "method": "SetVolume", "argument": 0.5},
                    {"object": "Canvas/Menu", "component": "Menu", "method": "Say", "argument": "hi"},
                    {"object": "Canvas/Menu", "component": "Menu", "method": "Pick", "argument": {"asset": "modes/hard"}},
                    {"object": "Canvas/Menu", "component": "Menu", "method": "Focus", "argument": {"object": "Lanes"}},
                    {"object": "Canvas/Menu", "component": "Menu", "method": "Track",
                     "argument": {"object": "Lanes/Lane 1"}},
                    {"object": "Canvas/Panel", "method": "SetActive", "argument": false}
                ]}]},
            {"name": "Panel"}
        ]},
        {"name": "Lanes", "children": [{"name": "Lane 1", "components": [{"type": "Lane"}]}]}
    ]})");
    Menu& menu = Get<Menu>("Canvas/Menu");
    ASSERT_EQ(menu.onClick.Size(), 8u);
    EXPECT_TRUE(menu.calls.empty()) << "loading calls nothing";
    // Index 4 is the call to Pick.
    EXPECT_EQ(menu.onClick.Calls()[4].Parameter(), ArgumentKind::Asset);

    menu.onClick.Invoke();
    // Eight calls leave seven lines, because the last one goes to the Panel object and not to the
    // Menu. "Pick hard" shows the asset's name, which comes from its file name. "Track Lane 1" was
    // given an object, and the Lane on it was found by the parameter's class.
    EXPECT_EQ(menu.calls, (Lines{"Resume", "SetSpeed 3", "SetVolume 0.500000", "Say hi", "Pick hard",
                                 "Focus Lanes", "Track Lane 1"}));
    EXPECT_FALSE(scene.Find("Canvas/Panel")->ActiveSelf()) << "a call on the object itself";
}

TEST_F(ContentPersistentCalls, CallsWithoutAFixedArgumentReceiveTheListsRunTimeValue) {
    // The three entries cover the cases in turn: a bool parameter left open, the same parameter
    // with a fixed value, and a method with no parameter.
    Build(R"({"objects": [{"name": "Toggle", "components": [{"type": "Menu",
        "onToggle": [
            {"object": "Toggle", "component": "Menu", "method": "SetSound"},
            {"object": "Toggle", "component": "Menu", "method": "SetSound", "argument": false},
            {"object": "Toggle", "component": "Menu", "method": "Resume"}
        ]}]}]})");
    Menu& menu = Get<Menu>("Toggle");
    EXPECT_TRUE(menu.onToggle.Calls()[0].TakesRuntimeValue());
    EXPECT_FALSE(menu.onToggle.Calls()[1].TakesRuntimeValue());
    menu.onToggle.Invoke(true);
    // With true passed in, the open call gets true, the fixed one keeps its false, and Resume runs
    // with the value dropped.
    EXPECT_EQ(menu.calls, (Lines{"SetSound on", "SetSound off", "Resume"}));
}

TEST_F(ContentPersistentCalls, AGoneTargetIsSkippedAndAFailingCallEndsOnlyItself) {
    Build(R"({"objects": [
        {"name": "Button", "components": [{"type": "Menu", "onClick": [
            {"object": "Other", "component": "Menu", "method": "Fail"},
            {"object": "Other", "component": "Menu", "method": "Resume"},
            {"object": "Gone", "component": "Menu", "method": "Resume"}
        ]}]},
        {"name": "Other", "components": [{"type": "Menu"}]},
        {"name": "Gone", "components": [{"type": "Menu"}]}
    ]})");
    // The scene built by the loader is handed to an engine because the test needs a live scene in
    // which an object can be destroyed.
    Engine engine;
    // Ownership of each root moves out of the scene into this vector and from there to the engine.
    // The loop takes the front root until none is left, so the order is kept.
    std::vector<std::unique_ptr<Object>> roots;
    while (!scene.Roots().empty()) roots.push_back(scene.ReleaseRoot(*scene.Roots().front()));
    engine.Adopt(std::move(roots));
    Scene& live = engine.ActiveScene();
    const Menu& button = *live.Find("Button")->GetComponent<Menu>();
    const Menu& other = *live.Find("Other")->GetComponent<Menu>();

    engine.Destroy(*live.Find("Gone"));
    // The step lets the destruction take effect; the lookup below confirms that the object is gone
    // before the calls are tried.
    engine.Step(0.1);
    ASSERT_EQ(live.Find("Gone"), nullptr);

    // Capture starts after the step, so the count below covers just what Invoke logs.
    Log::BeginCapture();
    button.onClick.Invoke();
    Log::EndCapture();
    // Resume is recorded although Fail came before it in the list, so an error in one call does
    // not stop the next.
    EXPECT_EQ(other.calls, (Lines{"Resume"}));
    // One entry for three calls: the failing one is reported, while the call to the destroyed
    // object is skipped without a message.
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Captured()[0].message.find("menu broke"), std::string::npos);
    // The context names the target of the call, not the button whose list was invoked.
    EXPECT_EQ(Log::Captured()[0].context, "Other (Menu)");
    // Captured messages are shared by the whole process, so they are cleared before another test
    // looks at them.
    Log::ClearCaptured();
}

TEST_F(ContentPersistentCalls, ContentNamingAnUnknownMethodComponentOrArgumentIsRejected) {
    struct Case {
        const char* calls;
        // A part of the expected message. The rows mostly give the tail of the path, while the
        // first one spells out the file and the full path.
        const char* error;
    };
    // Paths count from 0, so /onClick/0/method is the method member of the first call. An error
    // about one member ends in that member; an error about the call as a whole, such as a missing
    // argument, stops at its index. SetSpeed needs an argument since onClick supplies no value,
    // and SetVolume needs one since the bool from onToggle is not a float.
    const Case cases[] = {
        {R"("onClick": [{"object": "Canvas/Menu", "component": "Menu", "method": "Resum"}])",
         "content/scenes/test.json: /objects/0/children/0/components/0/onClick/0/method: Menu has no method "
         "\"Resum\" "
         "(it has Resume, SetSpeed, SetVolume, Say, Pick, Focus, Track, SetSound, Fail)"},
        {R"("onClick": [{"object": "Canvas/Menu", "component": "Menus", "method": "Resume"}])",
         "/components/0/onClick/0: unknown component \"Menus\""},
        {R"("onClick": [{"object": "Canvas", "component": "Menu", "method": "Resume"}])",
         "/onClick/0: no Menu on object \"Canvas\""},
        {R"("onClick": [{"object": "Canvas/Nowhere", "component": "Menu", "method": "Resume"}])",
         "/onClick/0: no object \"Canvas/Nowhere\" in this scene"},
        {R"("onClick": [{"object": "Canvas", "method": "Hide"}])",
         "/onClick/0/method: object \"Canvas\" has no method \"Hide\" (it has SetActive)"},
        {R"("onClick": [{"object": "Canvas/Menu", "component": "Menu", "method": "Resume", "argument": 1}])",
         "/onClick/0/argument: Menu.Resume takes no argument"},
        {R"("onClick": [{"object": "Canvas/Menu", "component": "Menu", "method": "SetSpeed", "argument": "fast"}])",
         "/onClick/0/argument: expected a whole number, got \"fast\""},
        {R"("onClick": [{"object": "Canvas/Menu", "component": "Menu", "method": "SetSpeed"}])",
         "/onClick/0: Menu.SetSpeed takes an int; give it an \"argument\""},
        {R"("onToggle": [{"object": "Canvas/Menu", "component": "Menu", "method": "SetVolume"}])",
         "/onToggle/0: Menu.SetVolume takes a float; give it an \"argument\""},
        {R"("onClick": [{"object": "Canvas/Menu", "component": "Menu", "method": "Pick", "argument": {"asset": "levels/one"}}])",
         "/onClick/0/argument: Menu.Pick takes a Mode; the asset \"levels/one\" is a Level"},
        {R"("onClick": [{"object": "Canvas/Menu", "component": "Menu", "method": "Track",
                         "argument": {"object": "Canvas/Menu", "component": "Menu"}}])",
         "/onClick/0/argument: Menu.Track takes a Lane, not a Menu"},
        {R"("onClick": [{"object": "Canvas/Menu", "component": "Menu", "method": "Track", "argument": {"object": "Canvas"}}])",
         "/onClick/0/argument: no Lane on object \"Canvas\""},
        {R"("onClick": [{"object": "Canvas/Menu", "metod": "Resume"}])",
         "/onClick/0/metod: a call has no member \"metod\""},
        {R"("onClick": [{"component": "Menu", "method": "Resume"}])",
         "/onClick/0: a call needs an \"object\""},
        {R"("onClick": {"object": "Canvas/Menu"})", "/onClick: expected a list of calls, got an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        Scene fresh("test", 0);
        std::string error;
        // The row goes into a Menu on Canvas/Menu. The tail closes the component, its list, Menu,
        // the children, Canvas, the object list and the root, in that order.
        const std::string text =
            std::string(
                R"({"objects": [{"name": "Canvas", "children": [{"name": "Menu", "components": [{"type": "Menu", )") +
            c.calls + "}]}]}]}";
        EXPECT_FALSE(loader.BuildSceneFromText(text, "content/scenes/test.json", fresh, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A rejected load must leave nothing behind: one bad call discards the Canvas and Menu
        // objects as well.
        EXPECT_TRUE(fresh.Roots().empty());
    }
}

TEST_F(ContentPersistentCalls, CodeCanBindCallsWithTheSameChecks) {
    Build(R"({"objects": [{"name": "Menu", "components": [{"type": "Menu"}]}]})");
    Menu& menu = Get<Menu>("Menu");
    std::string error;
    // The result tests false when the method or argument does not fit, and the reason is then
    // written to error.
    auto speed = PersistentCall::Bind(menu, "SetSpeed", 2, &error);
    ASSERT_TRUE(speed) << error;
    EXPECT_FALSE(PersistentCall::Bind(menu, "SetSpeed", std::string("x"), &error));
    EXPECT_EQ(error, "Menu.SetSpeed takes int, not string");
    // The empty argument means that none is given; the unknown method name is what gets reported.
    EXPECT_FALSE(PersistentCall::Bind(menu, "Nope", {}, &error));
    EXPECT_EQ(error, "Menu has no method \"Nope\"");
    // Leaves the argument open, so that it is filled by the value passed to Invoke.
    auto sound = PersistentCall::BindRuntimeValue(menu, "SetSound", &error);
    ASSERT_TRUE(sound) << error;

    // States the kind of value this list passes on, as a bool list does for onToggle above.
    PersistentCallList list(ArgumentKind::Bool);
    list.Add(*speed);
    list.Add(*sound);
    // The fixed 2 is unaffected by the false passed in; just the open call uses it.
    list.Invoke(false);
    EXPECT_EQ(menu.calls, (Lines{"SetSpeed 2", "SetSound off"}));

    // A run-time value of the wrong kind is refused for that call only.
    Log::BeginCapture();
    list.Invoke(1.5f);
    Log::EndCapture();
    // The last line before this was "SetSound off". SetSpeed ran again with its fixed 2, and
    // SetSound, which would have come after it, added nothing.
    EXPECT_EQ(menu.calls.back(), "SetSpeed 2");
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_NE(Log::Captured()[0].message.find("needs a bool value"), std::string::npos);
    Log::ClearCaptured();
}

}  // namespace
}  // namespace engine::testing
