#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Component;

enum class LogLevel { Info, Warning, Error };

/// One line written to the log, with the text form of its context ("" when none).
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context;
};

/// The engine's log. Lines go to stderr unless a capture is active; tests read captured lines.
class Log {
public:
    static void Info(std::string_view message, const Component* context = nullptr);
    static void Info(std::string_view message, const Object* context);
    static void Warning(std::string_view message, const Component* context = nullptr);
    static void Warning(std::string_view message, const Object* context);
    static void Error(std::string_view message, const Component* context = nullptr);
    static void Error(std::string_view message, const Object* context);
    static void Write(LogLevel level, std::string_view message, std::string context);

    /// The text form of a context: "<object name> (<component kind>)", "" for none.
    [[nodiscard]] static std::string ContextText(const Component* context);
    [[nodiscard]] static std::string ContextText(const Object* context);

    /// Starts keeping lines in memory (and stops echoing them to stderr) until EndCapture.
    static void BeginCapture();
    static void EndCapture();
    [[nodiscard]] static const std::vector<LogEntry>& Captured() noexcept;
    static void ClearCaptured() noexcept;

    /// Whether info lines are echoed to stderr when nothing captures (warnings and errors always are).
    static void SetEchoInfo(bool echo) noexcept;
};

[[nodiscard]] const char* ToString(LogLevel level) noexcept;

}  // namespace engine
