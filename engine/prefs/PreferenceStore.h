#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/FileSystem.h"
#include "engine/prefs/PreferenceFile.h"

namespace engine {

/// The player's saved key-value entries (int, float, text), kept durably in one folder.
///
/// Entries live in memory; Commit writes them all at once so that a crash at any moment leaves
/// either the old or the new set on disk, never a mix. The folder holds prefs.json, the previous
/// commit as prefs.json.bak, and any damaged file that loading set aside as prefs.json.damaged-<n>
/// (or prefs.json.bak.damaged-<n>). Used from the main thread only.
class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    /// Opens the store in the folder and loads it (see Load). The folder need not exist yet. A null
    /// file system means the real one.
    explicit PreferenceStore(std::filesystem::path folder, std::unique_ptr<FileSystem> files = nullptr);

    /// The player's data folder: $XDG_DATA_HOME/gatewatch when that is an absolute path, else
    /// $HOME/.local/share/gatewatch, else "gatewatch" under the working folder.
    [[nodiscard]] static std::filesystem::path DefaultFolder();

    /// The int stored at the key, or the default when the key is absent or holds another type.
    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const noexcept;
    /// The float stored at the key, or the default when the key is absent or holds another type.
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const noexcept;
    /// The text stored at the key (which may itself be absent), or the default when the key is absent
    /// or holds another type.
    [[nodiscard]] std::optional<std::string> GetString(
        std::string_view key, std::optional<std::string> defaultValue = std::nullopt) const;
    /// Whether the key holds an entry of any type.
    [[nodiscard]] bool HasKey(std::string_view key) const noexcept;

    /// Stores an int at the key, replacing an entry of any type. A key that is not valid UTF-8 is
    /// logged as an error and not stored.
    void SetInt(std::string_view key, std::int32_t value);
    /// Stores a float at the key (bit for bit), replacing an entry of any type.
    void SetFloat(std::string_view key, float value);
    /// Stores a text (absent text stays absent) at the key, replacing an entry of any type. Text that
    /// is not valid UTF-8 is logged as an error and not stored.
    void SetString(std::string_view key, std::optional<std::string> value);
    /// Removes the key's entry, if any.
    void DeleteKey(std::string_view key);
    /// Removes every entry.
    void DeleteAll() noexcept;

    /// Commits now; the same as Commit.
    bool Save() noexcept;
    /// Writes every entry to disk durably. Returns false (and logs why) when that did not fully
    /// happen; the store then stays dirty, and the last successful commit still loads (or the new
    /// entries, when only the final folder sync failed).
    bool Commit() noexcept;
    /// Commits only if entries changed since the last successful commit; true if it committed.
    /// Meant for the end of every frame and for quitting.
    bool CommitIfDirty() noexcept;
    /// Replaces the entries with what is on disk: the main file, else the backup, else nothing.
    /// A damaged file is renamed aside (never deleted or overwritten) and the log says what happened.
    void Load();

    /// Whether entries changed since the last successful commit.
    [[nodiscard]] bool IsDirty() const noexcept { return m_dirty; }
    /// Every entry, by key.
    [[nodiscard]] const PreferenceEntries& Entries() const noexcept { return m_entries; }
    /// The folder the store lives in.
    [[nodiscard]] const std::filesystem::path& Folder() const noexcept { return m_folder; }
    /// The main file: Folder()/prefs.json.
    [[nodiscard]] std::filesystem::path MainPath() const;
    /// The previous commit's file, kept by each commit: prefs.json.bak.
    [[nodiscard]] std::filesystem::path BackupPath() const;
    /// The file a commit writes and syncs before renaming it over the main file: prefs.json.tmp.
    [[nodiscard]] std::filesystem::path TempPath() const;

private:
    struct Attempt;

    [[nodiscard]] Attempt ReadEntries(const std::filesystem::path& file);
    [[nodiscard]] FsStatus SetAside(const std::filesystem::path& file, const std::string& reason);
    void SetAsideOrRemember(const std::filesystem::path& file, const std::string& reason);
    [[nodiscard]] bool CommitSteps();
    [[nodiscard]] FsStatus WriteTemp(const std::string& text);
    bool Fail(std::string_view reason) noexcept;
    void Put(std::string_view key, PreferenceValue value);

    std::unique_ptr<FileSystem> m_files;
    std::filesystem::path m_folder;
    PreferenceEntries m_entries;
    bool m_dirty = false;
    // Damaged files that could not be renamed aside (file, what is wrong). A commit must not
    // replace them, so it retries setting them aside first.
    std::vector<std::pair<std::filesystem::path, std::string>> m_notSetAside;
    // The last failure logged, so a commit failing the same way every frame is logged once.
    std::string m_lastFailure;
};

}  // namespace engine
