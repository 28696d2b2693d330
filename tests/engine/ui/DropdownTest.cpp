/*
 * Drives a dropdown through simulated pointer taps and direct calls, and checks which element lies
 * on top, which option gets chosen and who hears about it. The fixture builds a canvas holding a
 * button, placed where the list will open, and a dropdown with a caption. Listeners, the button
 * and the wired recorder write to one shared Heard() log. It is cleared before the part to be
 * measured and then compared as a whole, so a check also proves that nothing else was notified.
 * The last test gets its dropdown from scene JSON held in memory instead of the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/PersistentCall.h"
#include "engine/content/Reflect.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointer.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {

// Records the index a dropdown's wired calls pass it.
class IndexRecorder final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        // BindRuntimeValue and the "method" entry in the scene JSON look the method up by this
        // string, so the three must change together.
        v.Method("Chosen", &IndexRecorder::Chosen);
    }
    // The object's name is part of the line, which keeps "Wired.Chosen(1)" apart from the run-time
    // listener's "listener(1)" in the shared log.
    void Chosen(int index) { Heard().push_back(Name() + ".Chosen(" + std::to_string(index) + ")"); }
};
GW_REGISTER_COMPONENT(IndexRecorder);

namespace {

std::vector<DropdownOption> Languages() {
    return {{"English"}, {"Deutsch"}, {"Français"}};
}

class DropdownUse : public ::testing::Test {
protected:
    void SetUp() override {
        Heard().clear();
        Input::SetScreenSize(800, 600);
        canvas = &world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        // A button that lies where the list opens: a press meant for the list must not reach it.
        Object& behind =
            MakeElement(world.GetEngine(), "Behind", canvas->GetTransform(), {100, 100, 200, 200});
        behind.AddComponent<Button>().AddListener([] { Heard().push_back("Behind.clicked"); });
        Object& object =
            MakeElement(world.GetEngine(), "Language", canvas->GetTransform(), {100, 300, 200, 40});
        object.AddComponent<Image>().color = {0.9f, 0.9f, 0.8f, 1.0f};
        Object& captionObject =
            MakeElement(world.GetEngine(), "Caption", object.GetTransform(), {0, 0, 200, 40});
        caption = &captionObject.AddComponent<Text>();
        caption->fontSize = 18;
        caption->color = {0.1f, 0.2f, 0.3f, 1.0f};
        dropdown = &object.AddComponent<Dropdown>();
        dropdown->captionText = caption;
        dropdown->SetOptions(Languages());
        dropdown->AddListener(
            [](int index) { Heard().push_back("listener(" + std::to_string(index) + ")"); });
        world.Step();
    }

    // Press and release fall in separate frames. When this returns, a step has run after the
    // release, so the effects of the click can be checked.
    void Tap(Vector2 at) {
        world.PointerDown(at);
        world.Step();
        world.PointerUp(at);
        world.Step();
    }

    // The name of the topmost element at a screen point, or "" for none.
    std::string Under(Vector2 at) {
        Object* hit = world.GetEngine().GetService<UiPointer>().HitTest(at);
        return hit != nullptr ? hit->Name() : std::string();
    }

    World world;
    // These point at objects living in `world`. `dropdown` must not be used after its object has
    // been destroyed.
    Object* canvas = nullptr;
    Text* caption = nullptr;
    Dropdown* dropdown = nullptr;
};

TEST_F(DropdownUse, AClickOpensTheListBelowItAndAClickOnAnItemChoosesIt) {
    EXPECT_EQ(caption->text, "English");
    EXPECT_EQ(Under({200, 320}), "Language") << "a dropdown takes pointer input without being marked";

    // The dropdown covers y 300 to 340 and each item is 40 high, so the items take 260 to 300, 220
    // to 260 and 180 to 220. The probes hit their middles. The one at 150 is below the list but
    // still on the button, which covers 100 to 300.
    Tap({200, 320});
    ASSERT_TRUE(dropdown->IsExpanded());
    // One item per option, each as large as the dropdown, top to bottom under it.
    EXPECT_EQ(Under({200, 280}), "Item 0");
    EXPECT_EQ(Under({200, 240}), "Item 1");
    EXPECT_EQ(Under({200, 200}), "Item 2");
    EXPECT_EQ(Under({200, 150}), "Dropdown Shield") << "below the list the shield covers the button";
    Object* item = world.GetEngine().GetService<UiPointer>().HitTest({200, 240});
    EXPECT_EQ(item->GetComponent<Text>()->text, "Deutsch");
    EXPECT_EQ(item->GetComponent<Text>()->fontSize, 18) << "items are written like the caption";
    EXPECT_EQ(item->GetComponent<Text>()->color, caption->color);
    EXPECT_EQ(item->GetComponent<Image>()->color, (Color{0.9f, 0.9f, 0.8f, 1.0f}));
    EXPECT_TRUE(Heard().empty()) << "opening chooses nothing";

    // This point is on Item 2 and also within the button behind it, so one click tests both that
    // the item takes it and that the button does not.
    Tap({200, 200});
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->text, "Français");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(Heard(), Lines{"listener(2)"}) << "the button under the list heard nothing";
    EXPECT_EQ(Under({200, 200}), "Behind") << "the list's objects are gone";
    // The two are Behind and Language; Caption is a child of Language and does not count here.
    EXPECT_EQ(canvas->ChildCount(), 2u);
}

TEST_F(DropdownUse, AClickBesideTheOpenListClosesItChoosingNothing) {
    Tap({200, 320});
    ASSERT_TRUE(dropdown->IsExpanded());
    // None of the fixture's own elements lies here, so it is the shield that takes this click.
    Tap({600, 500});
    EXPECT_FALSE(dropdown->IsExpanded());
    Tap({200, 150});
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(Heard(), Lines{"Behind.clicked"}) << "closed, the list no longer covers the button";

    // A click on the dropdown itself while it is open lands on the shield and closes it.
    Heard().clear();
    Tap({200, 320});
    Tap({200, 320});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(DropdownUse, OpensUpwardsWhenTheRoomBelowIsTooSmall) {
    // The dropdown now covers y 50 to 90, which leaves 50 below it for a list of 3 x 40 = 120. The
    // list goes above instead, from 90 to 210, with Item 0 at 170 to 210 and Item 2 at 90 to 130.
    dropdown->GetComponent<RectTransform>()->SetAnchoredPosition({100, 50});
    Tap({200, 70});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(Under({200, 190}), "Item 0") << "the options still read from the top down";
    EXPECT_EQ(Under({200, 110}), "Item 2");
    EXPECT_EQ(Under({200, 30}), "Dropdown Shield");
}

TEST_F(DropdownUse, OpensOnlyWhenItCanBeUsedAndClosesWhenItGoes) {
    dropdown->interactable = false;
    Tap({200, 320});
    EXPECT_FALSE(dropdown->IsExpanded()) << "not interactable";
    dropdown->interactable = true;
    dropdown->SetEnabled(false);
    Tap({200, 320});
    EXPECT_FALSE(dropdown->IsExpanded()) << "disabled";
    dropdown->SetEnabled(true);

    Tap({200, 320});
    ASSERT_TRUE(dropdown->IsExpanded());
    dropdown->GetObject().SetActive(false);
    // Checked before any step, so hiding must close the list at once; what lies under the pointer
    // is looked at only after a frame.
    EXPECT_FALSE(dropdown->IsExpanded()) << "a hidden dropdown leaves no list on the screen";
    world.Step();
    EXPECT_EQ(Under({200, 240}), "Behind");

    dropdown->GetObject().SetActive(true);
    Tap({200, 320});
    ASSERT_TRUE(dropdown->IsExpanded());
    Destroy(dropdown->GetObject());
    world.Step();
    EXPECT_EQ(Under({200, 240}), "Behind") << "nor does a destroyed one";
}

TEST_F(DropdownUse, TheValueStaysAmongTheOptionsAndOnlyAChangeNotifies) {
    auto& wired = world.Create("Wired").AddComponent<IndexRecorder>();
    std::string error;
    auto call = PersistentCall::BindRuntimeValue(wired, "Chosen", &error);
    ASSERT_TRUE(call.has_value()) << error;
    dropdown->onValueChanged.Add(*call);

    struct Case {
        int set;
        int value;
        Lines heard;
    };
    // The cases build on each other, starting from value 0, so their order matters. Setting 7
    // gives 2, which differs from the 1 left before it and therefore notifies.
    const Case cases[] = {
        {1, 1, {"Wired.Chosen(1)", "listener(1)"}},  // wired calls first, then run-time listeners
        {1, 1, {}},                                  // the same value again
        {7, 2, {"Wired.Chosen(2)", "listener(2)"}},  // past the last option: the last
        {-3, 0, {"Wired.Chosen(0)", "listener(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SetValue(" + std::to_string(c.set) + ")");
        Heard().clear();
        dropdown->SetValue(c.set);
        EXPECT_EQ(dropdown->Value(), c.value);
        EXPECT_EQ(caption->text, Languages()[static_cast<std::size_t>(c.value)].text);
        EXPECT_EQ(Heard(), c.heard);
    }

    // The log is not cleared again in this test. The last check therefore also proves that neither
    // the quiet change to 2 nor the SetOptions that takes the value from 2 down to 0 notifies
    // anyone.
    Heard().clear();
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(caption->text, "Français") << "a quiet change still shows";
    dropdown->SetOptions({{"Only"}});
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->text, "Only");
    dropdown->RemoveAllListeners();
    dropdown->SetOptions(Languages());
    dropdown->SetValue(1);
    EXPECT_EQ(Heard(), Lines{"Wired.Chosen(1)"}) << "removing all listeners keeps the wired calls";
}

TEST(DropdownContent, LoadsWithItsOptionsCaptionAndWiredCalls) {
    auto files = std::make_shared<MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/settings"]})");
    files->Add("scenes/settings.json", R"({"objects": [
      {"name": "Wired", "components": [{"type": "IndexRecorder"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Language", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 40]},
          {"type": "Dropdown", "value": 5,
           "options": [{"text": "English"}, {"text": "Deutsch"}],
           "captionText": {"object": "Canvas/Language/Caption", "component": "Text"},
           "onValueChanged": [{"object": "Wired", "component": "IndexRecorder", "method": "Chosen"}]}],
         "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}
    ]})");
    // Declared before `world` and so destroyed after it, because the engine is handed only a
    // pointer to the loader.
    ContentLoader loader(files);
    World world;
    Heard().clear();
    ASSERT_FALSE(loader.LoadBuildList());
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;

    Scene& scene = world.GetEngine().ActiveScene();
    auto* dropdown = scene.Find("Canvas/Language")->GetComponent<Dropdown>();
    EXPECT_EQ(dropdown->Value(), 1) << "a loaded value past the options is the last one";
    EXPECT_EQ(dropdown->Options(), (std::vector<DropdownOption>{{"English"}, {"Deutsch"}}));
    EXPECT_EQ(scene.Find("Canvas/Language/Caption")->GetComponent<Text>()->text, "Deutsch");
    dropdown->SetValue(0);
    // The log was cleared before loading, so this single line also shows that bringing the loaded
    // value from 5 to 1 calls no wired method.
    EXPECT_EQ(Heard(), Lines{"Wired.Chosen(0)"});
    EXPECT_EQ(world.Problems(), "");
}

}  // namespace
}  // namespace engine::testing
