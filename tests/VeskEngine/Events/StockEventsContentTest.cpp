// Every stock event written in a scene file the way a designer writes it, loaded and run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/Utility.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace VeskEngine::Events::testing {

// A designer's lists on a scene object.
class StockEventLists final : public engine::Component {
public:
    // The names passed to v are the keys that the scene file uses for the three lists.
    template <class V>
    void Reflect(V& v) {
        v("events", events);
        v("boolEvents", boolEvents);
        v("intEvents", intEvents);
    }
    // The lists differ in the interface their entries are called through. One event class can
    // serve several of them: DebugLogEvent stands in events and boolEvents below,
    // ChangeUISliderEvent in events and intEvents.
    EventList<IEvent> events;
    EventList<IBoolEvent> boolEvents;
    EventList<IIntegerEvent> intEvents;
};
// Lets the scene name this component by its type, as the object Lists does below.
GW_REGISTER_COMPONENT(StockEventLists);

namespace {

// Lists comes first yet points to objects further down, so references can only be resolved once
// the whole scene has been read. It carries an Image, a SpriteRenderer and an Animator because
// some entries name no target and fall back on the emitter's own components.
constexpr const char* kScene = R"({"objects": [
  {"name": "Lists", "components": [
     {"type": "Image"}, {"type": "SpriteRenderer"},
     {"type": "Animator", "parameters": [{"name": "Open", "type": "Bool"}, {"name": "Shake", "type": "Trigger"}]},
     {"type": "StockEventLists",
      "events": [
        {"type": "DebugLogEvent", "_logString": "lists ran"},
        {"type": "EnableSceneObjectEvent", "_sceneObject": {"object": "Hidden"}, "_invert": false},
        {"type": "DisableSceneObjectEvent", "_sceneObject": {"object": "Shown"}},
        {"type": "EnableSceneObjectListEvent", "_sceneObjectList": [
           {"SceneObject": {"object": "Row A"}, "Enable": false}, {"SceneObject": {"object": "Row B"}, "Enable": true}]},
        {"type": "EnableComponentEvent", "_component": {"object": "Shown", "component": "Image"}, "_enable": false},
        {"type": "SetAnimationBoolEvent", "boolName": "Open", "_enable": true},
        {"type": "SetAnimationTriggerEvent", "animator": {"object": "Lists", "component": "Animator"},
         "triggerName": "Shake"},
        {"type": "ChangeImageEvent", "_sprite": {"asset": "sprites/flag"}},
        {"type": "ChangeUISliderEvent", "m_slider": {"object": "Volume", "component": "Slider"}, "m_iValue": 7},
        {"type": "ChangeImageColorEvent", "_color": [0, 1, 0, 1]},
        {"type": "CreateSceneObjectEvent", "_template": {"template": "impact"},
         "_parentTransform": {"object": "Holder", "component": "Transform"}},
        {"type": "CreateSceneObjectScript", "m_goToInstanciate": {"template": "impact"}, "m_noParent": true,
         "m_scaleToOne": true, "m_v3Offset": [0, 2, 0]},
        {"type": "CustomEvent", "_event": [{"object": "Wired", "method": "SetActive", "argument": false}]},
        {"type": "OpenUrlEvent", "m_strUrl": "https://example.org/"},
        {"type": "OnPauseAudioEvent", "m_bEnable": true},
        {"type": "ExecuteEventsAfterSecEvent", "m_bUseRealTime": true, "m_fSecToExecute": 1,
         "_events": [{"type": "DebugLogEvent", "_logString": "a second later"}, null]}],
      "boolEvents": [{"type": "DebugLogEvent", "_logString": "Shield"}],
      "intEvents": [{"type": "ChangeUISliderEvent", "m_slider": {"object": "Volume", "component": "Slider"}}]}]},
  {"name": "Hidden", "active": false}, {"name": "Shown", "components": [{"type": "Image"}]},
  {"name": "Row A"}, {"name": "Row B", "active": false}, {"name": "Holder", "transform": {"position": [5, 5]}},
  {"name": "Wired"},
  {"name": "Volume", "components": [{"type": "Slider", "maxValue": 10}]}]})";

TEST(StockEventsContent, EveryEventLoadsFromASceneByItsFieldNamesAndRuns) {
    // Content is looked up by kind: the build list's scenes/stock is scenes/stock.json, the
    // template impact is templates/impact.json, and the asset sprites/flag is
    // assets/sprites/flag.json. A changed name has to change in both places.
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/stock"]})");
    files->Add("scenes/stock.json", kScene);
    files->Add("templates/impact.json", R"({"name": "Impact", "transform": {"position": [1, 1]}})");
    files->Add("assets/sprites/flag.json", R"({"type": "Sprite", "color": [1, 0, 0]})");
    // Declared before the world so that it is destroyed after it, since the engine is given only
    // its address as the scene source.
    engine::ContentLoader loader(files);
    engine::testing::World world;
    // A true result stands for a failure here. The build list has to be loaded first, because
    // LoadScene(0) picks a scene by its place in that list.
    ASSERT_FALSE(loader.LoadBuildList());
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.Step();

    engine::Scene& scene = world.GetEngine().ActiveScene();
    engine::Object& lists = *scene.Find("Lists");
    auto& holder = *lists.GetComponent<StockEventLists>();
    // The transform of Lists is the emitter for every entry, which is what the entries without a
    // target of their own work on.
    Utility::Emit(&lists.GetTransform(), holder.events);
    Utility::Emit(&lists.GetTransform(), holder.boolEvents, true);

    EXPECT_TRUE(scene.Find("Hidden")->ActiveSelf());
    EXPECT_FALSE(scene.Find("Shown")->ActiveSelf());
    EXPECT_FALSE(scene.Find("Row A")->ActiveSelf());
    EXPECT_TRUE(scene.Find("Row B")->ActiveSelf());
    // The object Shown was deactivated too, but IsEnabled is the component's own flag, so this
    // checks EnableComponentEvent separately.
    EXPECT_FALSE(scene.Find("Shown")->GetComponent<engine::Image>()->IsEnabled());
    EXPECT_TRUE(lists.GetComponent<engine::Animator>()->GetBool("Open"));
    EXPECT_EQ(lists.GetComponent<engine::Animator>()->TriggerCount("Shake"), 1);
    ASSERT_NE(lists.GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
    EXPECT_EQ(lists.GetComponent<engine::SpriteRenderer>()->sprite->Name(), "flag");
    EXPECT_FLOAT_EQ(scene.Find("Volume")->GetComponent<engine::Slider>()->Value(), 7.0f);
    EXPECT_EQ(lists.GetComponent<engine::Image>()->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(scene.Find("Holder")->ChildCount(), 1u);
    ASSERT_NE(scene.Find("Impact"), nullptr);
    // There are two copies named Impact: one under Holder at y 5, and one without a parent at the
    // emitter's y 0 plus the offset of 2. The value 2 shows that Find gave the second, and that
    // the template's own y of 1 was not used.
    EXPECT_FLOAT_EQ(scene.Find("Impact")->GetTransform().Position().y, 2.0f);
    EXPECT_FALSE(scene.Find("Wired")->ActiveSelf());
    EXPECT_TRUE(engine::AudioListener::IsPaused());
    EXPECT_TRUE(world.Logged(engine::LogLevel::Info, "lists ran"));
    // Logged accepts part of a line: the full message goes on to say that this run has no desktop
    // to open links with.
    EXPECT_TRUE(world.Logged(engine::LogLevel::Info, "OpenUrlEvent: would open https://example.org/"));
    // The bool form puts the emitter's name before the entry's text, and the value passed to Emit
    // after it.
    EXPECT_TRUE(
        world.Logged(engine::LogLevel::Info, "SceneObject Lists/Shield: the component is active True"));

    // The slider stands at 7 from the plain call. This entry sets no m_iValue, as the 4 carried by
    // the call is what counts.
    Utility::Emit(&lists.GetTransform(), holder.intEvents, 4);
    EXPECT_FLOAT_EQ(scene.Find("Volume")->GetComponent<engine::Slider>()->Value(), 4.0f);

    // The delayed list runs on real time while all else is paused, its empty slot skipped with the
    // runner's message.
    engine::Time::SetTimeScale(0.0f);
    // Covers the entry's wait of 1 s, which m_bUseRealTime keeps counting at time scale 0.
    world.RunFor(1.2);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(world.Logged(engine::LogLevel::Info, "a second later"));
    // The null in the scene's _events is kept as an empty slot when loading. It is reported when
    // the delayed run reaches it, with the emitter that the original call passed.
    EXPECT_TRUE(world.Logged(engine::LogLevel::Error, "Event is null for Lists (Transform)"));
}

}  // namespace
}  // namespace VeskEngine::Events::testing
