#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
class ContentLoader;
class PreferenceStore;
}  // namespace engine

namespace engine::testing {

/// A headless world for tests: an engine with its services, a captured log, a seeded random source,
/// a fresh preference folder, injected input and (optionally) content loaded from disk.
class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] Engine& GetEngine() noexcept { return *m_engine; }

    /// Runs one frame of `seconds` real time, then clears this frame's input edges.
    void Step(double seconds = 1.0 / 60.0);
    /// Runs frames of `frame` seconds until `seconds` of real time have passed (the last frame may be
    /// shorter).
    void RunFor(double seconds, double frame = 1.0 / 60.0);

    /// A new object at the root of the active scene (live: components added to it wake at once).
    Object& Create(std::string name) { return m_engine->CreateObject(std::move(name)); }

    // Content.
    /// Opens a content folder (build.json and the rest). Returns false with the loader's message in `error`.
    bool OpenContent(const std::filesystem::path& folder, std::string& error);
    /// The shipped content folder of the repository.
    [[nodiscard]] static std::filesystem::path ShippedContent();
    /// Loads scene `buildIndex` of the open content now. Returns false with the message in `error`.
    bool LoadScene(int buildIndex, std::string& error);
    [[nodiscard]] ContentLoader& Content();

    // Preferences, in a folder of this world's own that is removed with it.
    [[nodiscard]] PreferenceStore& Prefs();
    [[nodiscard]] const std::filesystem::path& PrefsFolder() const noexcept { return m_prefsFolder; }
    /// Opens the store again from disk, as a restart of the game would.
    void ReopenPrefs();

    // Input.
    void PressKey(Key key) { Input::PressKey(key); }
    void ReleaseKey(Key key) { Input::ReleaseKey(key); }
    /// Moves the pointer (screen pixels, origin bottom left).
    void PointerMove(Vector2 pixels) { Input::SetMousePosition(pixels); }
    void PointerDown(Vector2 pixels) {
        Input::SetMousePosition(pixels);
        Input::PressMouseButton(0);
    }
    void PointerUp(Vector2 pixels) {
        Input::SetMousePosition(pixels);
        Input::ReleaseMouseButton(0);
    }
    /// The mouse leaves the window: nothing points at the screen until it moves again. (Any injected
    /// mouse input makes the mouse present.)
    void PointerLeave() { Input::SetMousePresent(false); }

    // Log.
    [[nodiscard]] const std::vector<LogEntry>& LogLines() const noexcept { return Log::Captured(); }
    /// Whether a line of this level whose message contains `fragment` was logged.
    [[nodiscard]] bool Logged(LogLevel level, std::string_view fragment) const;
    /// Lines of warning or error level, as text, for assertion messages.
    [[nodiscard]] std::string Problems() const;
    void ClearLog() noexcept { Log::ClearCaptured(); }

private:
    std::filesystem::path m_prefsFolder;
    std::unique_ptr<ContentLoader> m_content;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace engine::testing
