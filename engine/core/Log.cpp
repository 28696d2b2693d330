/*
 * Sends log lines either to memory or to stderr, depending on one shared state. The Info, Warning
 * and Error overloads turn their context into text and pass it to Write, which makes that choice.
 * BeginCapture and EndCapture switch the destination, and captured lines stay readable after the
 * capture ends.
 */
#include "engine/core/Log.h"

#include <iostream>

namespace engine {
namespace {

struct LogState {
    bool capturing = false;
    bool echoInfo = true;
    std::vector<LogEntry> captured;
};

LogState& State() {
    // Built on the first call, so logging also works while other static objects are still being
    // initialised.
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) noexcept {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message, std::string context) {
    LogState& state = State();
    // Checked before the echo filter, so info lines are captured even when echoing them is off.
    if (state.capturing) {
        state.captured.push_back(LogEntry{level, std::string(message), std::move(context)});
        return;
    }
    if (level == LogLevel::Info && !state.echoInfo) return;
    std::cerr << ToString(level) << ": " << message;
    if (!context.empty()) std::cerr << " [" << context << "]";
    std::cerr << '\n';
}

// ContextText lives beside Object and Component, which it reads.

void Log::Info(std::string_view message, const Component* context) {
    Write(LogLevel::Info, message, ContextText(context));
}
void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, ContextText(context));
}
void Log::Warning(std::string_view message, const Component* context) {
    Write(LogLevel::Warning, message, ContextText(context));
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, ContextText(context));
}
void Log::Error(std::string_view message, const Component* context) {
    Write(LogLevel::Error, message, ContextText(context));
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, ContextText(context));
}

void Log::BeginCapture() {
    State().capturing = true;
    // Each capture starts empty; lines from an earlier one are dropped here, not in EndCapture.
    State().captured.clear();
}
void Log::EndCapture() {
    State().capturing = false;
}
const std::vector<LogEntry>& Log::Captured() noexcept {
    // Refers to the live list: later captured lines or a clear change it, so copy whatever must
    // last.
    return State().captured;
}
void Log::ClearCaptured() noexcept {
    State().captured.clear();
}
void Log::SetEchoInfo(bool echo) noexcept {
    State().echoInfo = echo;
}

}  // namespace engine
