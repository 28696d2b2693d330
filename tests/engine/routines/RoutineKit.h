#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine::testing {

using Lines = std::vector<std::string>;

/// What the routines and components of one test did, as "<what>@<frame>".
inline Lines& Journal() {
    static Lines journal;
    return journal;
}

inline void Note(const std::string& what) {
    Journal().push_back(what + "@" + std::to_string(Time::FrameCount()));
}

/// A component with no behaviour of its own, to own routines.
class Host : public Component {};

/// Writes its updates into the journal, to place routine steps within the frame.
class Recorder : public Component {
public:
    void Update() override { Note(Name() + ".Update"); }
    void LateUpdate() override { Note(Name() + ".LateUpdate"); }
};

/// A local of a routine; its destructor shows when the routine's coroutine frame was freed.
struct Sentinel {
    explicit Sentinel(std::string name) : name(std::move(name)) {}
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    ~Sentinel() { Note(name + " freed"); }

    std::string name;
};

/// Notes `tag` every frame, from the next frame on, until it is stopped.
inline Routine Ticker(std::string tag) {
    const Sentinel sentinel{tag};
    for (;;) {
        co_await NextFrame();
        Note(tag);
    }
}

/// A fresh engine, a cleared journal and a captured log.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        Log::BeginCapture();
    }
    void TearDown() override { Log::EndCapture(); }

    Host& MakeHost(const std::string& name, Object* parent = nullptr) {
        return engine.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr)
            .AddComponent<Host>();
    }
    /// Runs `frames` frames of `seconds` of real time each.
    void Run(int frames, double seconds = 0.25) {
        for (int i = 0; i < frames; ++i) engine.Step(seconds);
    }
    [[nodiscard]] RoutineScheduler& Scheduler() { return engine.GetService<RoutineScheduler>(); }
    [[nodiscard]] static std::vector<LogEntry> Errors() {
        std::vector<LogEntry> out;
        for (const LogEntry& e : Log::Captured())
            if (e.level == LogLevel::Error) out.push_back(e);
        return out;
    }

    Engine engine;
};

}  // namespace engine::testing
