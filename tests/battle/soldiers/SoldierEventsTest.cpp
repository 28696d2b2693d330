/*
 * Checks how soldier events and conditions run by letting small recording classes append a line
 * per call to one shared journal, then comparing that journal with the expected order. The
 * recorders are placed inside battle::SameSoliderCondition and in the lists given to
 * PerilUtility::Emit, so the journal shows which entries ran and which emitter and type reached
 * them. The fixture empties the journal when a test begins; a test that runs several cases has to
 * empty it between them. The content test builds the same kind of list from JSON and relies on the
 * registrations made after the recording classes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/soldiers/ISoldierEvent.h"
#include "battle/soldiers/IsSoldierCondition.h"
#include "battle/soldiers/PerilUtility.h"
#include "battle/soldiers/SameSoliderCondition.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"

namespace soldiertest {

using battle::ISoldierCondition;
using battle::ISoldierEvent;
using battle::SoldierTypeObject;
using VeskEngine::Events::EventList;
using VeskEngine::Events::IEvent;
using Type = std::shared_ptr<SoldierTypeObject>;
using Journal = std::vector<std::string>;

// Events built by the content loader receive nothing but their JSON fields, so they can reach the
// journal only as a global.
inline Journal g_journal;

std::string Named(const Type& type) {
    return type ? type->DisplayName() : "<none>";
}
std::string EmitterName(const engine::Transform* emitter) {
    return emitter != nullptr ? emitter->Name() : "<none>";
}

/// A plain event that writes its label and emitter into the journal.
class JournalEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        // The string is the JSON key, so templates must spell it exactly this way.
        v("label", label);
    }
    JournalEvent() = default;
    explicit JournalEvent(std::string label) : label(std::move(label)) {}
    void Execute(engine::Transform* emitter) override {
        g_journal.push_back(label + " on " + EmitterName(emitter));
    }
    std::string label;
};

/// A soldier event that writes its label, emitter and type; it may throw instead.
class JournalSoldierEvent final : public ISoldierEvent {
public:
    template <class V>
    void Reflect(V& v) {
        // The fails flag is not reflected, so an entry loaded from JSON keeps false and does not
        // throw.
        v("label", label);
    }
    JournalSoldierEvent() = default;
    explicit JournalSoldierEvent(std::string label, bool fails = false)
        : label(std::move(label)), fails(fails) {}
    void Execute(engine::Transform* emitter, const Type& type) override {
        g_journal.push_back(label + " on " + EmitterName(emitter) + " with " + Named(type));
        // Thrown after the journal line is written, so a failing entry still shows that it was
        // reached.
        if (fails) throw std::runtime_error("the figure is gone");
    }
    std::string label;
    bool fails = false;
};

/// A soldier condition with a fixed answer that writes down that it was asked and with what.
class JournalCondition final : public ISoldierCondition {
public:
    // With no reflected fields and no registration below, this condition gets its label and answer
    // from code only.
    template <class V>
    void Reflect(V& /*v*/) {}
    JournalCondition() = default;
    JournalCondition(std::string label, bool answer) : label(std::move(label)), answer(answer) {}
    bool Execute(engine::Transform* /*emitter*/, const Type& type) override {
        g_journal.push_back("asked " + label + " about " + Named(type));
        return answer;
    }
    std::string label;
    bool answer = true;
};

/// A component content can give a soldier event list, as figures hold one.
class SoldierListHolder final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("events", events);
    }
    EventList<ISoldierEvent> events;
};

// The second argument is the base under which an entry can be loaded: JournalEvent fits the then
// and else lists, JournalSoldierEvent fits a soldier event list.
GW_REGISTER_POLYMORPHIC(JournalEvent, IEvent);
GW_REGISTER_POLYMORPHIC(JournalSoldierEvent, ISoldierEvent);
GW_REGISTER_COMPONENT(SoldierListHolder);

namespace {

// Each call creates a separate object, so two types made with the same name are alike in content
// but differ in identity.
Type MakeType(const std::string& name) {
    return std::make_shared<SoldierTypeObject>(SoldierTypeObject::Values{.DisplayName = name});
}

class SoldierEvents : public ::testing::Test {
protected:
    SoldierEvents() { g_journal.clear(); }
    // Must stay declared before figure, whose initializer already calls world.Create; members are
    // initialized in declaration order.
    engine::testing::World world;
    engine::Transform& figure = world.Create("Figure").GetTransform();
    Type crossbow = MakeType("Crossbow");
    Type spear = MakeType("Spearman");
};

// The condition compares which object it was given, not its display name. Two empty sides are no
// match either: with nothing configured and a null type the answer is false, so a bare pointer
// comparison would give the wrong result there.
TEST_F(SoldierEvents, IsSoldierConditionAnswersTrueOnlyForItsVeryAsset) {
    struct Case {
        const char* what;
        bool configured;
        const char* given;  // "crossbow", "copy", "spear" or "" for none
        bool answer;
    };
    const Case cases[] = {
        {"its asset", true, "crossbow", true},
        {"another type", true, "spear", false},
        {"an equal copy is not the asset", true, "copy", false},
        {"no type given", true, "", false},
        {"no type given and none configured", false, "", false},
        {"none configured", false, "crossbow", false},
    };
    const Type copy = MakeType("Crossbow");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle::IsSoldierCondition condition;
        if (c.configured) condition.soldierTypeObject = crossbow;
        const std::string given = c.given;
        // The table names its types by string because crossbow and copy are built at run time; the
        // empty string falls through to null.
        const Type type = given == "crossbow" ? crossbow
                          : given == "spear"  ? spear
                          : given == "copy"   ? copy
                                              : nullptr;
        EXPECT_EQ(condition.Execute(&figure, type), c.answer);
        EXPECT_EQ(condition.Execute(nullptr, type), c.answer) << "the emitter plays no part";
    }
}

// With answers {false, true} A is asked and fails, B is skipped and the else list runs. Without
// conditions nothing can fail, so the then list runs. The inner events are plain ones that take no
// type, which is why their lines lack a "with Crossbow".
TEST_F(SoldierEvents, SameSoliderConditionRunsThenOrElseByTheFirstFailingConditionAndPassesOnlyTheEmitter) {
    struct Case {
        const char* what;
        std::vector<bool> answers;
        Journal journal;
    };
    const Case cases[] = {
        {"no conditions", {}, {"then on Figure"}},
        {"all hold", {true, true}, {"asked A about Crossbow", "asked B about Crossbow", "then on Figure"}},
        {"A fails, B is never asked", {false, true}, {"asked A about Crossbow", "else on Figure"}},
        {"B fails", {true, false}, {"asked A about Crossbow", "asked B about Crossbow", "else on Figure"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture clears the journal once per test, so without this each case would also see
        // the lines of the cases before it.
        g_journal.clear();
        battle::SameSoliderCondition event;
        // Two labels allow at most two answers per case; a longer case needs more labels here.
        const char* labels[] = {"A", "B"};
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            event._ifConditions.push_back(std::make_unique<JournalCondition>(labels[i], c.answers[i]));
        event._thenEvents.push_back(std::make_unique<JournalEvent>("then"));
        event._elseEvents.push_back(std::make_unique<JournalEvent>("else"));
        event.Execute(&figure, crossbow);
        EXPECT_EQ(g_journal, c.journal);
    }
}

// Uses the real condition instead of a recorded answer. The spear and the null type both fail the
// identity check, so both end in the else list.
TEST_F(SoldierEvents, AFigureReactsToTheKindOfSoldierStationedOnIt) {
    EventList<ISoldierEvent> list;
    auto same = std::make_unique<battle::SameSoliderCondition>();
    auto isCrossbow = std::make_unique<battle::IsSoldierCondition>();
    isCrossbow->soldierTypeObject = crossbow;
    same->_ifConditions.push_back(std::move(isCrossbow));
    same->_thenEvents.push_back(std::make_unique<JournalEvent>("crossbow stationed"));
    same->_elseEvents.push_back(std::make_unique<JournalEvent>("another soldier"));
    // The list takes ownership, so the event must be filled before this line, and the local
    // pointer is null afterwards.
    list.push_back(std::move(same));

    battle::PerilUtility::Emit(&figure, list, crossbow);
    battle::PerilUtility::Emit(&figure, list, spear);
    battle::PerilUtility::Emit(&figure, list, nullptr);
    EXPECT_EQ(g_journal, (Journal{"crossbow stationed on Figure", "another soldier on Figure",
                                  "another soldier on Figure"}));
}

// An empty slot costs one error and does not stop the run: the entry after it still writes its
// line.
TEST_F(SoldierEvents, EmitRunsTheListInOrderAndLogsAnEmptySlotWithTheEmitterAndGoesOn) {
    EventList<ISoldierEvent> list;
    list.push_back(std::make_unique<JournalSoldierEvent>("first"));
    list.push_back(nullptr);
    list.push_back(std::make_unique<JournalSoldierEvent>("last"));

    battle::PerilUtility::Emit(&figure, list, spear);
    EXPECT_EQ(g_journal, (Journal{"first on Figure with Spearman", "last on Figure with Spearman"}));
    int errors = 0;
    for (const engine::LogEntry& entry : engine::Log::Captured()) {
        if (entry.level != engine::LogLevel::Error) continue;
        ++errors;
        EXPECT_EQ(entry.message, "Event is null for Figure (Transform)");
        EXPECT_EQ(entry.context, "Figure (Transform)");
    }
    EXPECT_EQ(errors, 1);

    // Drops the error of the first run, so the size check below counts only what the run without
    // an emitter logs.
    world.ClearLog();
    battle::PerilUtility::Emit(nullptr, list, spear);
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    // Without an emitter the name part is empty, and the message ends right after "for ".
    EXPECT_EQ(engine::Log::Captured()[0].message, "Event is null for ");

    // Clears whatever the run without an emitter wrote, so the check below sees only the call with
    // no list.
    g_journal.clear();
    battle::PerilUtility::Emit(&figure, nullptr, spear);
    EXPECT_TRUE(g_journal.empty()) << "an absent list does nothing";
}

// Unlike an empty slot, an exception is not swallowed by Emit: it leaves the loop, and the second
// entry never writes its line.
TEST_F(SoldierEvents, AFailingEntryEndsTheRunAndReachesTheCaller) {
    EventList<ISoldierEvent> list;
    list.push_back(std::make_unique<JournalSoldierEvent>("first", true));
    list.push_back(std::make_unique<JournalSoldierEvent>("never"));
    EXPECT_THROW(battle::PerilUtility::Emit(&figure, list, crossbow), std::runtime_error);
    EXPECT_EQ(g_journal, Journal{"first on Figure with Crossbow"});
}

// A null condition counts as a failed one, so the else list runs. Inside that list a null event is
// logged and skipped, and the entry after it still runs.
TEST_F(SoldierEvents, AnEmptySlotInsideSameSoliderConditionIsNamedAndNeverLetsTheThenEventsThrough) {
    battle::SameSoliderCondition event;
    event._ifConditions.push_back(nullptr);
    event._thenEvents.push_back(std::make_unique<JournalEvent>("then"));
    event._elseEvents.push_back(nullptr);
    event._elseEvents.push_back(std::make_unique<JournalEvent>("else"));
    event.Execute(&figure, crossbow);
    EXPECT_EQ(g_journal, Journal{"else on Figure"});
    EXPECT_TRUE(world.Logged(engine::LogLevel::Error, "Condition is null for Figure (Transform)"));
    EXPECT_TRUE(world.Logged(engine::LogLevel::Error, "Event is null for Figure (Transform)"));
}

TEST_F(SoldierEvents, SoldierListsLoadFromContentByTheirDesignNames) {
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("assets/soldiers/crossbow.json",
               R"({"type": "SoldierTypeObject", "name": "crossbow", "DisplayName": "Crossbow"})");
    files->Add("templates/figure.json",
               R"({"name": "Figure", "components": [{"type": "SoldierListHolder", "events": [
        {"type": "SameSoliderCondition",
         "_ifConditions": [{"type": "IsSoldierCondition", "soldierTypeObject": {"asset": "soldiers/crossbow"}}],
         "_thenEvents": [{"type": "JournalEvent", "label": "then"}],
         "_elseEvents": [{"type": "JournalEvent", "label": "else"}]},
        null,
        {"type": "JournalSoldierEvent", "label": "after"}]}]})");
    // Asset and template names are paths without folder root or extension: "soldiers/crossbow" is
    // found at assets/soldiers/crossbow.json and "figure" at templates/figure.json.
    engine::ContentLoader loader{files};
    auto crossbowAsset = loader.LoadAsset<SoldierTypeObject>("soldiers/crossbow");
    ASSERT_TRUE(crossbowAsset.value) << crossbowAsset.error;
    auto figureTemplate = loader.LoadTemplate("figure");
    ASSERT_TRUE(figureTemplate.value) << figureTemplate.error;
    engine::Object& made = world.GetEngine().Instantiate(*figureTemplate.value);
    auto* holder = made.GetComponent<SoldierListHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->events.size(), 3u);
    EXPECT_EQ(holder->events[1], nullptr) << "an empty slot stays one";

    // The then list runs only if the reference inside the template and the separate LoadAsset call
    // give the very same object, since the condition compares identity. The spear below was made
    // in code and therefore takes the else list.
    battle::PerilUtility::Emit(&made.GetTransform(), holder->events, crossbowAsset.value);
    battle::PerilUtility::Emit(&made.GetTransform(), holder->events, spear);
    EXPECT_EQ(g_journal, (Journal{"then on Figure", "after on Figure with Crossbow", "else on Figure",
                                  "after on Figure with Spearman"}));

    // Added after the loader was created: it shares this file store and finds the new template
    // when asked for it.
    files->Add("templates/bad.json",
               R"({"name": "Bad", "components": [{"type": "SoldierListHolder", "events": [
        {"type": "IsSoldierCondition"}]}]})");
    auto bad = loader.LoadTemplate("bad");
    EXPECT_FALSE(bad.value) << "a condition is not a soldier event";
    // The error text has to contain the template's name, so that the faulty content can be found.
    EXPECT_NE(bad.error.find("bad"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace soldiertest
