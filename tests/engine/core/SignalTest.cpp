#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "tests/engine/core/Allocations.h"

namespace engine::testing {
namespace {

struct Listener : Component {
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
};

TEST(Signal, RaisesOverASnapshotInSubscriptionOrder) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Signal<int>::Token second = 0;
    signal.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        signal.Unsubscribe(second);  // still called in this raise
        signal.Subscribe(
            [&](int w) { calls.push_back("late " + std::to_string(w)); });  // from the next raise
    });
    second = signal.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    signal.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}

TEST(Signal, OwnerBoundListenersAreDroppedWithTheirOwner) {
    Engine engine;
    Signal<int> signal;
    Object& o = engine.CreateObject("o");
    auto& listener = o.AddComponent<Listener>();
    signal.Subscribe(&listener, &Listener::OnValue);
    int lambdaCalls = 0;
    signal.Subscribe(listener, [&](int) { ++lambdaCalls; });
    signal.Raise(1);
    EXPECT_EQ(listener.got, std::vector<int>{1});
    engine.DestroyImmediate(o);
    signal.Raise(2);  // would touch freed memory if the owner were not checked
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_EQ(signal.Count(), 0u);
}

TEST(Signal, UnsubscribeByMemberRemovesEveryCopy) {
    Engine engine;
    Signal<int> signal;
    auto& a = engine.CreateObject("a").AddComponent<Listener>();
    auto& b = engine.CreateObject("b").AddComponent<Listener>();
    signal.Subscribe(&a, &Listener::OnValue);
    signal.Subscribe(&a, &Listener::OnValue);
    signal.Subscribe(&b, &Listener::OnValue);
    signal.Unsubscribe(&a, &Listener::OnValue);
    signal.Raise(3);
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(b.got, std::vector<int>{3});
}

TEST(Signal, ARaiseAllocatesNothingUnlessTheListChangesDuringIt) {
    Engine engine;
    Signal<int, const std::string&> signal;
    auto& owner = engine.CreateObject("owner").AddComponent<Listener>();
    int sum = 0;
    signal.Subscribe([&sum](int v, const std::string&) { sum += v; });
    signal.Subscribe(owner, [&owner](int v, const std::string&) { owner.OnValue(v); });
    const std::string text = "a label longer than a short string buffer";
    signal.Raise(1, text);   // the first call of a function may set things up
    owner.got.reserve(200);  // the listener's own list, not the signal
    EXPECT_EQ(AllocationsOf([&] {
                  for (int i = 0; i < 100; ++i) signal.Raise(1, text);
              }),
              0);
    EXPECT_EQ(sum, 101);
    EXPECT_EQ(owner.got.size(), 101u);
}

// A raise inside a listener takes its own snapshot: it sees what was changed before it began, and the
// outer raise goes on with the listeners it began with. Subscriptions and removals made during raises
// hold from the next raise on, whatever the nesting.
TEST(Signal, NestedRaisesAndChangesDuringThem) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Signal<int>::Token b = 0, c = 0;
    auto note = [&](const char* who) {
        return [&calls, who](int v) { calls.push_back(who + std::to_string(v)); };
    };
    signal.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        if (v != 1) return;
        signal.Unsubscribe(c);        // c is still called by this raise, not by the nested one
        signal.Subscribe(note("d"));  // d is called by the nested raise, not by this one
        signal.Raise(2);
    });
    b = signal.Subscribe(note("b"));
    c = signal.Subscribe(note("c"));
    signal.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "b2", "d2", "b1", "c1"}));
    EXPECT_EQ(signal.Count(), 3u) << "a, b and d";

    calls.clear();
    signal.Unsubscribe(b);
    signal.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "d3"}));

    // Clearing during a raise: this raise still reaches everyone it began with, the next reaches no one.
    calls.clear();
    signal.Subscribe([&](int) { signal.Clear(); });
    signal.Subscribe(note("e"));
    signal.Raise(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a4", "d4", "e4"}));
    EXPECT_TRUE(signal.Empty());
    calls.clear();
    signal.Raise(5);
    EXPECT_TRUE(calls.empty());
}

TEST(Signal, AListenerThatThrowsOrDestroysTheSignalEndsOnlyThatRaise) {
    Signal<int> signal;
    std::vector<int> got;
    signal.Subscribe([](int v) {
        if (v == 1) throw std::runtime_error("boom");
    });
    signal.Subscribe([&](int v) { got.push_back(v); });
    EXPECT_THROW(signal.Raise(1), std::runtime_error);
    signal.Raise(2);
    EXPECT_EQ(got, std::vector<int>{2}) << "the signal works on after a listener threw";

    // A listener that frees the signal it was called from (a component's own event list).
    auto owned = std::make_unique<Signal<>>();
    int after = 0;
    owned->Subscribe([&] { owned.reset(); });
    owned->Subscribe([&] { ++after; });
    owned->Raise();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(after, 0) << "nothing runs on a signal that is gone";
}

}  // namespace
}  // namespace engine::testing
