// The stock events a designer puts into event lists, called the way a list run calls them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Audio/OnPauseAudioEvent.h"
#include "VeskEngine/Events/ChangeImageColorEvent.h"
#include "VeskEngine/Events/ChangeImageEvent.h"
#include "VeskEngine/Events/ChangeUISliderEvent.h"
#include "VeskEngine/Events/CreateSceneObjectEvent.h"
#include "VeskEngine/Events/CreateSceneObjectScript.h"
#include "VeskEngine/Events/DebugLogEvent.h"
#include "VeskEngine/Events/DestroySelf.h"
#include "VeskEngine/Events/DisableSceneObjectEvent.h"
#include "VeskEngine/Events/EnableComponentEvent.h"
#include "VeskEngine/Events/EnableSceneObjectEvent.h"
#include "VeskEngine/Events/EnableSceneObjectListEvent.h"
#include "VeskEngine/Events/MaterialColorRandomizeEvent.h"
#include "VeskEngine/Events/OpenUrlEvent.h"
#include "VeskEngine/Events/SetAnimationBoolEvent.h"
#include "VeskEngine/Events/SetAnimationTriggerEvent.h"
#include "VeskEngine/Events/Utility.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/links/LinkService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace {

using engine::LogLevel;
using engine::Object;
using engine::Transform;
using engine::Vector3;
using namespace VeskEngine::Events;

// The message of every captured line of `level`, in order.
std::vector<std::string> Lines(LogLevel level) {
    std::vector<std::string> out;
    // The log is shared and is not tied to one object, so a test with several phases calls
    // ClearLog between them. Otherwise the exact comparisons would also see the lines of earlier
    // phases.
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.level == level) out.push_back(e.message);
    return out;
}

// Compares each axis on its own with a tolerance of 1e-4, since positions that went through a
// parent's rotation and scale are rarely exact.
bool Near(const Vector3& a, const Vector3& b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

TEST(EnableSceneObjectEvent, PlainAndBoolCallsSetTheObjectAsTheInvertFlagSays) {
    enum class Call { Plain, True, False };
    struct Case {
        bool invert;
        Call call;
        bool active;
    };
    // The bool form runs opposite to the plain form when _invert is false.
    const Case cases[] = {
        {false, Call::Plain, true}, {false, Call::True, false}, {false, Call::False, true},
        {true, Call::Plain, false}, {true, Call::True, true},   {true, Call::False, false},
    };
    // Each row gets a fresh world. Row two, for example, has _invert false and a call with true,
    // and must leave the banner inactive.
    for (const Case& c : cases) {
        engine::testing::World world;
        Object& target = world.Create("Banner");
        // Starts the object in the opposite state, so a call that does nothing fails the check.
        target.SetActive(!c.active);
        EnableSceneObjectEvent event;
        event._sceneObject = &target;
        event._invert = c.invert;
        Transform& emitter = world.Create("Emitter").GetTransform();
        // The event has both a plain and a bool Execute. The cast goes through the interface that
        // a list of that kind would hold.
        if (c.call == Call::Plain)
            static_cast<IEvent&>(event).Execute(&emitter);
        else
            static_cast<IBoolEvent&>(event).Execute(&emitter, c.call == Call::True);
        EXPECT_EQ(target.ActiveSelf(), c.active)
            << "invert " << c.invert << " call " << static_cast<int>(c.call);
    }
}

TEST(EnableSceneObjectEvents, SwitchObjectsAndComponentsAndNameWhatIsMissing) {
    engine::testing::World world;
    Object& a = world.Create("A");
    Object& b = world.Create("B");
    Transform& emitter = world.Create("Switch").GetTransform();
    b.SetActive(false);

    EnableSceneObjectListEvent list;
    // Rows are counted from zero, so the empty row in the middle is the row 1 of the message. Both
    // real rows ask for a change: A starts active and B was switched off above.
    list._sceneObjectList = {{&a, false}, {nullptr, true}, {&b, true}};
    list.Execute(&emitter);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf()) << "a row without an object does not stop the rest";
    EXPECT_EQ(
        Lines(LogLevel::Error),
        std::vector<std::string>{
            "EnableSceneObjectListEvent: row 1 of _sceneObjectList has no SceneObject, so it is skipped"});
    // Leaves the log empty, so the comparison at the end of the test sees only the two events
    // without a target.
    world.ClearLog();

    DisableSceneObjectEvent disable;
    disable._sceneObject = &b;
    disable.Execute(&emitter);
    EXPECT_FALSE(b.ActiveSelf());

    auto& image = a.AddComponent<engine::Image>();
    EnableComponentEvent enable;
    enable._component = &image;
    enable._enable = false;
    enable.Execute(&emitter);
    EXPECT_FALSE(image.IsEnabled());
    enable._enable = true;
    enable.Execute(&emitter);
    EXPECT_TRUE(image.IsEnabled());

    // An event without a target logs an error and returns. The second one still runs, and the
    // messages are compared in call order.
    DisableSceneObjectEvent unset;
    unset.Execute(&emitter);
    EnableComponentEvent unsetComponent;
    unsetComponent.Execute(&emitter);
    EXPECT_EQ(Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "DisableSceneObjectEvent: _sceneObject is not set, so nothing is deactivated",
                  "EnableComponentEvent: _component is not set, so nothing is switched"}));
}

TEST(DebugLogEvent, LogsTheDesignersLineAndTheBoolFormNamesTheObjectAndTheValue) {
    engine::testing::World world;
    Transform& gate = world.Create("Gate").GetTransform();
    DebugLogEvent event;
    event._logString = "Shield";
    static_cast<IEvent&>(event).Execute(&gate);
    // The plain call logs the designer's text alone. The bool call builds a line from the object's
    // name, a slash, the text and the value, spelled True or False with a capital.
    static_cast<IBoolEvent&>(event).Execute(&gate, true);
    static_cast<IBoolEvent&>(event).Execute(&gate, false);
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"Shield", "SceneObject Gate/Shield: the component is active True",
                                        "SceneObject Gate/Shield: the component is active False"}));
}

TEST(ChangeUISliderEvent, SetsTheSliderToItsValueOrTheCallsValueAndTheSliderClampsAndTells) {
    engine::testing::World world;
    Object& ui = world.Create("Volume");
    auto& slider = ui.AddComponent<engine::Slider>();
    // The maximum has to be raised before the calls, because the slider clamps to it: 7 and 3 are
    // only kept as they are with a range up to 10.
    slider.SetMaxValue(10.0f);
    std::vector<float> heard;
    slider.AddListener([&heard](float v) { heard.push_back(v); });
    ChangeUISliderEvent event;
    event.m_slider = &slider;
    // Used by the plain call only. The int and float calls bring their own value and leave this
    // field out of account.
    event.m_iValue = 7;

    static_cast<IEvent&>(event).Execute(&ui.GetTransform());
    EXPECT_FLOAT_EQ(slider.Value(), 7.0f);
    static_cast<IIntegerEvent&>(event).Execute(&ui.GetTransform(), 3);
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
    static_cast<IFloatEvent&>(event).Execute(&ui.GetTransform(), 0.5f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    // 40 is over the maximum, so the slider stores 10 and tells its listener 10, not 40.
    static_cast<IIntegerEvent&>(event).Execute(&ui.GetTransform(), 40);
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f) << "the slider keeps to its range";
    // 12 is clamped to 10 as well, which is the value already there, so the listener is not
    // called. Five calls thus give four entries in heard.
    static_cast<IIntegerEvent&>(event).Execute(&ui.GetTransform(), 12);
    EXPECT_EQ(heard, (std::vector<float>{7.0f, 3.0f, 0.5f, 10.0f})) << "no news when nothing changed";
}

TEST(ChangeImageEvents, GiveTheSameResultWhateverValueATypedCallCarries) {
    engine::testing::World world;
    Object& emitterObject = world.Create("Flag");
    auto& own = emitterObject.AddComponent<engine::SpriteRenderer>();
    auto& image = emitterObject.AddComponent<engine::Image>();
    Object& other = world.Create("Other");
    auto& chosen = other.AddComponent<engine::SpriteRenderer>();
    auto sprite = std::make_shared<engine::Sprite>();
    Transform* emitter = &emitterObject.GetTransform();

    ChangeImageEvent change;
    change._sprite = sprite;
    for (int call = 0; call < 3; ++call) {
        // Cleared before every call, so each of the three forms has to set the sprite itself and
        // cannot pass on the result of the one before.
        own.sprite = nullptr;
        if (call == 0) static_cast<IEvent&>(change).Execute(emitter);
        // The int and float forms exist so that the event fits into typed lists. The values -5 and
        // 0.25 have no effect on which sprite is set.
        if (call == 1) static_cast<IIntegerEvent&>(change).Execute(emitter, -5);
        if (call == 2) static_cast<IFloatEvent&>(change).Execute(emitter, 0.25f);
        EXPECT_EQ(own.sprite, sprite) << "call " << call << ": the emitter's own renderer";
    }
    // A renderer set on the event takes precedence over the emitter's own. It starts without a
    // sprite, so the check below shows that the call reached it.
    change._spriteRenderer = &chosen;
    static_cast<IIntegerEvent&>(change).Execute(emitter, 9);
    EXPECT_EQ(chosen.sprite, sprite);

    ChangeImageColorEvent tint;
    // The default has alpha 0 as well as black, so an entry whose _color is left alone does not
    // give an opaque colour.
    EXPECT_EQ(tint._color, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    tint._color = {0.2f, 0.4f, 0.6f, 1.0f};
    static_cast<IEvent&>(tint).Execute(emitter);
    EXPECT_EQ(image.color, tint._color);
    // Puts the image back to a default colour that differs from the tint, so the int call has to
    // set it again.
    image.color = {};
    static_cast<IIntegerEvent&>(tint).Execute(emitter, 77);
    EXPECT_EQ(image.color, tint._color);

    Transform& bare = world.Create("Bare").GetTransform();
    ChangeImageEvent noRenderer;
    noRenderer.Execute(&bare);
    // The tint still has its colour; what is missing is an Image on the emitter. This event has no
    // field for another target in use here, so the message speaks only of the emitter.
    tint.Execute(&bare);
    EXPECT_EQ(Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "ChangeImageEvent: no _spriteRenderer is set and the emitter has no SpriteRenderer, so no "
                  "sprite is changed",
                  "ChangeImageColorEvent: the emitter has no Image, so no colour is set"}));
}

TEST(MaterialColorRandomizeEvent, AlwaysSetsItsOneColourNeverARandomOne) {
    engine::testing::World world;
    auto material = std::make_shared<engine::Material>();
    MaterialColorRandomizeEvent event;
    event._material = material;
    // The first colour differs from red in all four channels, alpha included, so the whole colour
    // must be replaced. The second is red already and has to stay so on a repeated run.
    for (const engine::Color before : {engine::Color{0.1f, 0.9f, 0.3f, 0.5f}, engine::Color{1, 0, 0, 1}}) {
        material->color = before;
        // A null emitter will do, because the event works on its own material only. The material
        // is shared, so the change is seen through every pointer to it, including the test's.
        event.Execute(nullptr);
        EXPECT_EQ(material->color, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f})) << "opaque red";
    }
    event._defaultColor = {0.0f, 0.0f, 1.0f, 1.0f};
    // ChangeColor can be called without going through Execute. It takes _defaultColor as it is at
    // that moment, so the blue set just above is applied.
    event.ChangeColor();
    EXPECT_EQ(material->color, (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));

    MaterialColorRandomizeEvent unset;
    unset.Execute(nullptr);
    EXPECT_EQ(
        Lines(LogLevel::Error),
        std::vector<std::string>{"MaterialColorRandomizeEvent: _material is not set, so no colour is set"});
}

TEST(AnimationEvents, DriveTheChosenControllerOrTheEmittersOwnAndSayNothingWithoutOne) {
    engine::testing::World world;
    Object& hero = world.Create("Hero");
    auto& own = hero.AddComponent<engine::Animator>();
    own.parameters = {{"Walking", engine::AnimatorParameterType::Bool},
                      {"Cheer", engine::AnimatorParameterType::Trigger}};
    Object& other = world.Create("Other");
    auto& chosen = other.AddComponent<engine::Animator>();
    // Both animators know the same parameters, so the values and trigger counts tell which of the
    // two an event has driven.
    chosen.parameters = own.parameters;

    SetAnimationBoolEvent walk;
    walk.boolName = "Walking";
    static_cast<IEvent&>(walk).Execute(&hero.GetTransform());
    EXPECT_TRUE(own.GetBool("Walking")) << "_enable is true by default";
    // The value of the call wins over _enable, which is still true here.
    static_cast<IBoolEvent&>(walk).Execute(&hero.GetTransform(), false);
    EXPECT_FALSE(own.GetBool("Walking"));

    SetAnimationTriggerEvent cheer;
    cheer.triggerName = "Cheer";
    cheer.Execute(&hero.GetTransform());
    EXPECT_EQ(own.TriggerCount("Cheer"), 1);
    // From now on the event drives the chosen animator, even though the emitter has one too. The
    // emitter's count therefore stays at 1 while the other goes from 0 to 1.
    cheer.animator = &chosen;
    cheer.Execute(&hero.GetTransform());
    EXPECT_EQ(chosen.TriggerCount("Cheer"), 1);
    EXPECT_EQ(own.TriggerCount("Cheer"), 1);

    world.ClearLog();
    Transform& bare = world.Create("Bare").GetTransform();
    // Neither a missing animator nor a null emitter is reported. This differs from the image
    // events, which log an error when their component is missing, so the log must be completely
    // empty.
    walk.Execute(&bare);
    SetAnimationTriggerEvent().Execute(&bare);
    SetAnimationTriggerEvent().Execute(nullptr);
    EXPECT_TRUE(world.LogLines().empty()) << world.Problems();
}

TEST(CreateSceneObjectEvent, CopiesTheTemplateAtTheRootOrUnderTheParentWithNoRotation) {
    engine::testing::World world;
    // Make returns an object that is not part of the scene, so Find can only return a copy. The
    // test owns it and must keep it alive, since the event stores a plain pointer to it.
    auto original = Object::Make("Impact");
    original->GetTransform().SetLocalPosition({3.0f, 4.0f, 0.0f});
    // The template is turned by 45 degrees so that the identity rotation checked on the copy can
    // only come from the event.
    original->GetTransform().SetLocalRotation(engine::Quaternion::FromZ(45.0f));
    Transform& emitter = world.Create("Bullet").GetTransform();

    CreateSceneObjectEvent event;
    event._template = original.get();
    event.Execute(&emitter);
    Object* root = world.GetEngine().ActiveScene().Find("Impact");
    ASSERT_NE(root, nullptr);
    // Without a _parentTransform the copy becomes a root. The emitter Bullet is not used as its
    // parent.
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_TRUE(Near(root->GetTransform().Position(), {3.0f, 4.0f, 0.0f})) << "where the template was stored";
    EXPECT_EQ(root->GetTransform().Rotation(), engine::Quaternion::Identity());

    Object& holder = world.Create("Holder");
    holder.GetTransform().SetLocalPosition({10.0f, -2.0f, 0.0f});
    holder.GetTransform().SetLocalRotation(engine::Quaternion::FromZ(30.0f));
    event._parentTransform = &holder.GetTransform();
    event.Execute(&emitter);
    ASSERT_EQ(holder.ChildCount(), 1u);
    const Transform& child = holder.Child(0).GetTransform();
    // With a parent, the stored position (3, 4) is dropped: the copy sits exactly at (10, -2), not
    // shifted from there.
    EXPECT_TRUE(Near(child.Position(), {10.0f, -2.0f, 0.0f})) << "at the parent's world position";
    // The parent is turned by 30 degrees, so a world angle of 0 means that the copy's local
    // rotation cancels it.
    EXPECT_NEAR(child.ZAngle(), 0.0f, 1e-3f) << "no world rotation, whatever the parent's";
}

TEST(CreateSceneObjectEvent, WithoutATemplateSaysSoAndTheListGoesOn) {
    engine::testing::World world;
    Object& emitter = world.Create("Spawner");
    Object& marker = world.Create("Marker");
    marker.SetActive(false);
    EventList<IEvent> list;
    // The entry without a template comes first, so the marker can only become active if the run
    // goes on after the error.
    list.push_back(std::make_unique<CreateSceneObjectEvent>());
    auto enable = std::make_unique<EnableSceneObjectEvent>();
    enable->_sceneObject = &marker;
    list.push_back(std::move(enable));
    Utility::Emit(&emitter.GetTransform(), list);
    EXPECT_EQ(Lines(LogLevel::Error),
              std::vector<std::string>{"no template assigned to instanciate on Spawner"});
    EXPECT_TRUE(marker.ActiveSelf());
    // The two roots are Spawner and Marker.
    EXPECT_EQ(world.GetEngine().ActiveScene().Roots().size(), 2u) << "nothing was created";
}

TEST(CreateSceneObjectScript, CopiesAtTheEmitterMovedAlongTheWorldAxes) {
    struct Case {
        bool noParent;
        bool scaleToOne;
    };
    // Covers all four combinations of the two flags. The position must come out the same in each;
    // only the parent and the scale depend on them.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        engine::testing::World world;
        auto original = Object::Make("Spark");
        original->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        Object& emitter = world.Create("Tower");
        emitter.GetTransform().SetLocalPosition({2.0f, 1.0f, 0.0f});
        // The quarter turn and the scale of 2 tell the possible meanings of the offset apart. From
        // (2, 1), one unit along the world's x axis gives (3, 1), while the emitter's own x axis
        // would point up and change y instead.
        emitter.GetTransform().SetLocalRotation(engine::Quaternion::FromZ(90.0f));
        emitter.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});

        CreateSceneObjectScript event;
        event.m_goToInstanciate = original.get();
        event.m_noParent = c.noParent;
        event.m_scaleToOne = c.scaleToOne;
        event.m_v3Offset = {1.0f, 0.0f, 0.0f};
        event.Execute(&emitter.GetTransform());

        // A copy with a parent is the emitter's only child; one without is looked up by name in
        // the scene, where the template itself does not appear.
        Object* copy = c.noParent ? world.GetEngine().ActiveScene().Find("Spark") : &emitter.Child(0);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Parent(), c.noParent ? nullptr : &emitter);
        // The offset is along the world's x axis, not the rotated emitter's.
        EXPECT_TRUE(Near(copy->GetTransform().Position(), {3.0f, 1.0f, 0.0f})) << c.noParent << c.scaleToOne;
        // Under the emitter the copy keeps the template's local scale of 0.5. Without a parent it
        // has 1.0, the size it would have under the emitter: 0.5 times 2. With m_scaleToOne the
        // local scale is 1 in either place.
        const float expectedLocal = c.scaleToOne ? 1.0f : (c.noParent ? 1.0f : 0.5f);
        EXPECT_NEAR(copy->GetTransform().LocalScale().x, expectedLocal, 1e-4f) << c.noParent << c.scaleToOne;
    }
}

TEST(DestroySelf, RemovesTheEmittersObjectAtTheEndOfTheFrameAndTheListGoesOn) {
    engine::testing::World world;
    Object& impact = world.Create("Impact");
    Object& after = world.Create("After");
    after.SetActive(false);
    EventList<IEvent> list;
    list.push_back(std::make_unique<DestroySelf>());
    auto enable = std::make_unique<EnableSceneObjectEvent>();
    enable->_sceneObject = &after;
    list.push_back(std::move(enable));
    // The Ref does not keep the object alive. It turns false once the object is gone, so it can be
    // tested safely after the removal, where a plain pointer could not.
    const engine::Ref<Object> watched = &impact;
    // The first entry destroys the very object whose transform is the emitter of the run. Entries
    // behind it can still use that emitter, because the removal waits for the end of the frame.
    Utility::Emit(&impact.GetTransform(), list);
    EXPECT_TRUE(watched) << "still there until the frame ends";
    EXPECT_TRUE(after.ActiveSelf());
    // Finishes the frame, and with it the pending removal.
    world.Step();
    EXPECT_FALSE(watched);
}

TEST(OnPauseAudioEvent, PausesAndResumesAllAudio) {
    engine::testing::World world;
    OnPauseAudioEvent pause;
    pause.m_bEnable = true;
    // The pause applies to the listener as a whole and not to one object, so no emitter is needed.
    static_cast<VeskEngine::Events::IEvent&>(pause).Execute(nullptr);
    EXPECT_TRUE(engine::AudioListener::IsPaused());
    // The false of the call wins over m_bEnable, which is still true. It also leaves audio running
    // for whatever comes after, as the paused state is static.
    static_cast<VeskEngine::Events::IBoolEvent&>(pause).Execute(nullptr, false);
    EXPECT_FALSE(engine::AudioListener::IsPaused());
}

// A desktop that writes down what it was asked to open.
class FakeDesktop final : public engine::LinkOpener {
public:
    // Returning true reports the link as opened, which leads to the event's opened line in the
    // log. A link that the event refuses does not get this far, so the list holds exactly what was
    // let through.
    bool Open(const std::string& url, std::string& /*error*/) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

TEST(OpenUrlEvent, OpensWebLinksOnTheDesktopLogsThemHeadlessAndRefusesOtherKinds) {
    engine::testing::World world;
    Transform& emitter = world.Create("Credits").GetTransform();
    OpenUrlEvent event;
    event.m_strUrl = "https://example.org/gatewatch";
    // No opener is set yet, so the event only logs what it would open. This is how it behaves in a
    // run without a desktop.
    event.Execute(&emitter);
    EXPECT_EQ(
        Lines(LogLevel::Info),
        std::vector<std::string>{"OpenUrlEvent: would open https://example.org/gatewatch (this run has no "
                                 "desktop to open links with)"});
    world.ClearLog();

    FakeDesktop desktop;
    // The service is given the address of a local object, so it has to be cleared again before the
    // test ends and the desktop goes out of scope.
    engine::LinkService::Get().SetOpener(&desktop);
    event.Execute(&emitter);
    // A link of another scheme is refused with a warning, although an opener is there to take it.
    event.m_strUrl = "file:///home/player/.ssh/id_rsa";
    event.Execute(&emitter);
    // The scheme is allowed here, but the link holds the control character 0x1B. The escape in the
    // literal ends at the bracket, since that is not a hex digit.
    event.m_strUrl = "https://example.org/\x1b[2J";
    event.Execute(&emitter);
    event.m_strUrl = "";
    event.Execute(&emitter);
    engine::LinkService::Get().SetOpener(nullptr);

    // Of the four calls made with the desktop set, only the first reached it.
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"https://example.org/gatewatch"});
    EXPECT_EQ(Lines(LogLevel::Info),
              std::vector<std::string>{"OpenUrlEvent: opened https://example.org/gatewatch"});
    // Refused links are warnings, not errors. The control character appears as the four visible
    // characters \x1B, so the raw byte does not get into the log line.
    EXPECT_EQ(
        Lines(LogLevel::Warning),
        (std::vector<std::string>{
            "OpenUrlEvent: file:///home/player/.ssh/id_rsa was not opened: only http and https links are "
            "opened",
            "OpenUrlEvent: https://example.org/\\x1B[2J was not opened: the link holds a space, a control "
            "character or a byte outside ASCII"}));
    EXPECT_EQ(Lines(LogLevel::Error),
              std::vector<std::string>{"OpenUrlEvent: no link is set (m_strUrl), so nothing was opened"});
}

}  // namespace
