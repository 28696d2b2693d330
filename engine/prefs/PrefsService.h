#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

/// The engine's preference store: opened once per run on a folder, committed at the end of every
/// frame whose entries changed, and once more when the engine goes.
class PrefsService final : public EngineSystem {
public:
    ~PrefsService() override;

    /// Opens (and loads) the store in `folder`, after committing and closing any store opened before
    /// (so the same folder may be opened again). Throws PreferencesInUse, with no store open, when
    /// another store (another copy of the game) has the folder.
    void Open(const std::filesystem::path& folder);
    /// Whether a store is open.
    [[nodiscard]] bool IsOpen() const noexcept { return m_store != nullptr; }
    /// The open store; throws MissingReference when none is open.
    [[nodiscard]] PreferenceStore& Store();

    void OnPhase(FramePhase phase) override;

private:
    std::unique_ptr<PreferenceStore> m_store;
};

/// The running engine's preference store; throws MissingReference when none is open.
[[nodiscard]] PreferenceStore& Prefs();

}  // namespace engine
