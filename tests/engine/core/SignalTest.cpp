#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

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

}  // namespace
}  // namespace engine::testing
