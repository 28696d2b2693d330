/*
 * The data classes here describe themselves through a Reflect template, which hands a visitor each
 * JSON key together with the member it stands for. A member that is not passed on cannot be set
 * from a file. Assets and components that hold a Counted raise its `validated` in OnValidate, and
 * its constructor and destructor keep the total of live instances; the tests read both numbers.
 * The name tables for the two enums come last, outside the testing namespace.
 */
#pragma once

// Small component, asset and event classes that exercise every field kind the loader knows.

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/content/EnumNames.h"
#include "engine/content/PersistentCall.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine::testing {

// The values run 0, 1, 2 and exclude each other: a file gives one name or one number, and 3 is
// refused.
enum class Speed { Slow, Fast, Crazy };
// Powers of two, so values combine as flags: Awake and Update together are 1 + 4 = 5.
enum class Phase : unsigned { None = 0, Awake = 1, Start = 2, Update = 4 };

/// Counts OnValidate calls and live instances, so tests can see "once" and "nothing left behind".
struct Counted {
    Counted() { ++Live(); }
    // Without copies, each instance has passed through the counting constructor, and constructions
    // and destructions balance. It also makes the classes that hold a Counted uncopyable.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --Live(); }
    // The static sits inside an inline function, so all source files that include this header
    // share one counter.
    static int& Live() {
        static int live = 0;
        return live;
    }
    // Counts for this one instance, unlike Live().
    int validated = 0;
};

class Mode : public Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("multiplier", multiplier);
    }
    void OnValidate() override { ++counted.validated; }

    float multiplier = 1.0f;
    Counted counted;
};

struct EnemyCount {
    template <class V>
    void Reflect(V& v) {
        v("enemy", enemy);
        // The key is exact: a file that says "cont" is refused and not skipped.
        v("count", count);
    }
    Ref<Object> enemy;
    int count = 1;
};

// Used both alone and in lists, and holds a list of its own, which gives nested error paths such
// as /waves/0/entries/0/cont.
struct Wave {
    template <class V>
    void Reflect(V& v) {
        v("pause", pause);
        v("every", every);
        v("entries", entries);
    }
    int pause = 5;
    float every = 1.0f;
    std::vector<EnemyCount> entries;
};

class Level : public Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("title", title);
        v("waves", waves);
        v("next", next);
        v("mode", mode);
    }
    void OnValidate() override { ++counted.validated; }

    std::optional<std::string> title;
    std::vector<Wave> waves;
    // Shared ownership: holding the first level keeps the levels after it alive.
    std::shared_ptr<Level> next;
    std::shared_ptr<Mode> mode;
    Counted counted;
};

// Event interfaces, as the game's event lists hold them.
class IEvent {
public:
    // Events are held and deleted through a unique_ptr to this interface, so the destructor has to
    // be virtual.
    virtual ~IEvent() = default;
    virtual void Execute() = 0;
};
class IBoolEvent {
public:
    virtual ~IBoolEvent() = default;
    virtual void Execute(bool value) = 0;
};
class IFloatEvent {
public:
    virtual ~IFloatEvent() = default;
    virtual void Execute(float value) = 0;
};

class LogEvent : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("text", text);
    }
    void Execute() override {}
    std::string text;
};

// Implements two unrelated interfaces, so it fits both a slot for plain events and one for events
// that take a bool.
class ActivateEvent : public IEvent, public IBoolEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("target", target);
        v("invert", invert);
        v("then", then);
        v("mode", mode);
    }
    void Execute() override { Execute(true); }
    void Execute(bool value) override {
        // With `invert` set, Execute(true) switches the target off and Execute(false) switches it
        // on. An empty target is left alone.
        if (Object* o = target.Get()) o->SetActive(invert ? !value : value);
    }
    Ref<Object> target;
    bool invert = false;
    // Events inside an event: the loader has to handle this list at whatever depth the file nests
    // it.
    std::vector<std::unique_ptr<IEvent>> then;
    std::shared_ptr<Mode> mode;
};

class ScaleEvent : public IFloatEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("factor", factor);
    }
    void Execute(float) override {}
    float factor = 1.0f;
};

class HealthBar : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("fill", fill);
        // Registers a member function by name, next to the fields, so that a call wired in a file
        // can find it.
        v.Method("Flash", &HealthBar::Flash);
    }
    void Flash() { ++flashes; }
    void OnValidate() override { ++counted.validated; }

    float fill = 1.0f;
    // Not passed to the visitor, so only Flash() changes it.
    int flashes = 0;
    Counted counted;
};

class Lane : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("points", points);
    }
    void OnValidate() override { ++counted.validated; }

    std::vector<Ref<Transform>> points;
    Counted counted;
};

class BaseUnit : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("health", health);
    }
    void OnValidate() override { ++counted.validated; }

    int health = 10;
    Counted counted;
};

// Adds a field to a component that already has some. OnValidate and `counted` are inherited, so
// its validation is counted in the base part.
class GateUnit : public BaseUnit {
public:
    template <class V>
    void Reflect(V& v) {
        // This Reflect hides the base's, so without the call "health" would be an unknown field of
        // GateUnit.
        BaseUnit::Reflect(v);
        v("healthBonus", healthBonus);
    }
    int healthBonus = 0;
};

class Enemy : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("speed", speed);
        v("muzzle", muzzle);
        v("bar", bar);
        v("mode", mode);
        v("onDeath", onDeath);
        v("onHit", onHit);
        v("self", self);
    }
    void OnValidate() override { ++counted.validated; }

    float speed = 1.0f;
    Ref<Transform> muzzle;
    Ref<HealthBar> bar;
    std::shared_ptr<Mode> mode;
    std::vector<std::unique_ptr<IEvent>> onDeath;
    PersistentCallList onHit;
    // A reference to the class being defined, which a template can use to point at its own Enemy.
    Ref<Enemy> self;
    Counted counted;
};

class Spawner : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("level", level);
        v("lanes", lanes);
        v("enemyTemplate", enemyTemplate);
        v("enemyOnTemplate", enemyOnTemplate);
        v("gate", gate);
    }
    void OnValidate() override { ++counted.validated; }

    std::shared_ptr<Level> level;
    std::vector<Ref<Lane>> lanes;
    // Set from {"template": path}, in contrast to references that name an object of the scene.
    Ref<Object> enemyTemplate;
    Ref<Enemy> enemyOnTemplate;
    Ref<BaseUnit> gate;
    Counted counted;
};

/// Every field kind in one class.
class Everything : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        // The keys match the member names, and the error paths expected by the tests contain them,
        // so renaming one changes those messages.
        v("b", b);
        v("i", i);
        v("mask", mask);
        v("f", f);
        v("d", d);
        v("s", s);
        v("opt", opt);
        v("optEmpty", optEmpty);
        v("speed", speed);
        v("phases", phases);
        v("color", color);
        v("v2", v2);
        v("v3", v3);
        v("q", q);
        v("curve", curve);
        v("ints", ints);
        v("triple", triple);
        v("flags", flags);
        v("wave", wave);
        v("waves", waves);
        v("level", level);
        v("object", object);
        v("lane", lane);
        v("single", single);
        v("events", events);
        v("floats", floats);
        v("onDone", onDone);
    }
    void OnValidate() override { ++counted.validated; }

    bool b = false;
    // Several defaults differ from zero, so a field that was left alone can be told from one that
    // was cleared.
    int i = 7;
    unsigned mask = 0xFFFFFFFFu;
    float f = 0.5f;
    double d = 0.25;
    std::string s = "default";
    std::optional<std::string> opt;
    std::optional<std::string> optEmpty;
    Speed speed = Speed::Slow;
    Phase phases = Phase::None;
    Color color;
    Vector2 v2;
    Vector3 v3;
    Quaternion q;
    Curve curve;
    std::vector<int> ints;
    // The braces zero the three values; a plain std::array<float, 3> would start with undefined
    // ones. A file must give exactly three.
    std::array<float, 3> triple{};
    // std::vector<bool> packs its elements and gives no bool& to them, so a loader cannot fill it
    // the way it fills `ints`.
    std::vector<bool> flags;
    Wave wave;
    std::vector<Wave> waves;
    std::shared_ptr<Level> level;
    Ref<Object> object;
    Ref<Lane> lane;
    std::unique_ptr<IEvent> single;
    std::vector<std::unique_ptr<IEvent>> events;
    // Takes a ScaleEvent, which `events` refuses.
    std::vector<std::unique_ptr<IFloatEvent>> floats;
    PersistentCallList onDone;
    Counted counted;
};

/// Records the scene-wired calls it receives.
class Menu : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("onClick", onClick);
        v("onToggle", onToggle);
        // The methods take no argument, an int, a float, a string, an asset, an object, a
        // component or a bool, one of each.
        v.Method("Resume", &Menu::Resume);
        v.Method("SetSpeed", &Menu::SetSpeed);
        v.Method("SetVolume", &Menu::SetVolume);
        v.Method("Say", &Menu::Say);
        v.Method("Pick", &Menu::Pick);
        v.Method("Focus", &Menu::Focus);
        v.Method("Track", &Menu::Track);
        v.Method("SetSound", &Menu::SetSound);
        v.Method("Fail", &Menu::Fail);
    }
    void Resume() { calls.push_back("Resume"); }
    void SetSpeed(int speed) { calls.push_back("SetSpeed " + std::to_string(speed)); }
    // std::to_string writes six decimals, so a volume of 0.5 is recorded as "SetVolume 0.500000".
    void SetVolume(float volume) { calls.push_back("SetVolume " + std::to_string(volume)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    // A null argument is recorded as "none", here as in Focus and Track.
    void Pick(std::shared_ptr<Mode> mode) { calls.push_back("Pick " + (mode ? mode->Name() : "none")); }
    void Focus(Object* object) { calls.push_back("Focus " + (object ? object->Name() : "none")); }
    void Track(Lane* lane) { calls.push_back("Track " + (lane ? lane->Name() : "none")); }
    void SetSound(bool on) { calls.push_back(on ? "SetSound on" : "SetSound off"); }
    // Records nothing and throws, to show what a caller does with a failing method.
    void Fail() { throw std::runtime_error("menu broke"); }

    PersistentCallList onClick;
    // Its calls are run with a bool, whereas `onClick` keeps the default kind.
    PersistentCallList onToggle{ArgumentKind::Bool};
    // In the order received, so a test can check the sequence as well as the arguments.
    std::vector<std::string> calls;
};

}  // namespace engine::testing

// A specialization must stand in a namespace that encloses engine::EnumNames, which
// engine::testing does not, so the tables follow after it is closed.
template <>
struct engine::EnumNames<engine::testing::Speed> {
    // Error messages list the known names in this order: Slow, Fast, Crazy.
    static constexpr engine::EnumName<engine::testing::Speed> values[] = {
        {engine::testing::Speed::Slow, "Slow"},
        {engine::testing::Speed::Fast, "Fast"},
        {engine::testing::Speed::Crazy, "Crazy"}};
};

// None is listed too, so that 0 has a name and appears in messages as "None = 0".
template <>
struct engine::EnumNames<engine::testing::Phase> {
    static constexpr engine::EnumName<engine::testing::Phase> values[] = {
        {engine::testing::Phase::None, "None"},
        {engine::testing::Phase::Awake, "Awake"},
        {engine::testing::Phase::Start, "Start"},
        {engine::testing::Phase::Update, "Update"}};
};
