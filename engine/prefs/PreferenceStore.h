#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/FileSystem.h"
#include "engine/prefs/PreferenceFile.h"

namespace engine {

/// Thrown when a preference folder is already open in another store (another copy of the game, or
/// a second store in this process). The message names the folder.
class PreferencesInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The player's saved key-value entries (int, float, text), kept durably in one folder.
///
/// One store at a time may have a folder: it holds an advisory lock on the folder from its
/// construction to its destruction, so a second copy of the game cannot load the entries, let the
/// first copy save newer ones, and then write its stale ones over them.
///
/// Entries live in memory; a commit writes them all at once so that a crash at any moment leaves
/// either the old or the new set on disk, never a mix, and never no main file once there was one. The
/// folder holds prefs.json, the previous commit as prefs.json.bak, and any file that loading set
/// aside as prefs.json.damaged-<n> (or prefs.json.bak.damaged-<n>). A commit writes a new file under a
/// name of its own (prefs.json.tmp-...); what an interrupted commit leaves behind is removed by the
/// next store to open the folder. Used from the main thread only.
class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    /// The largest preference file that is read, or written: 4 MiB, hundreds of times what a player's
    /// entries come to. A larger file, or anything that is not a regular file, is set aside unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

    /// Opens the store in the folder, creating the folder if need be, takes the folder's lock and loads
    /// it (see Load). Throws PreferencesInUse, touching no file, when another store has the folder. A
    /// folder that cannot be created is logged as a warning; only a commit then fails. A null file
    /// system means the real one.
    explicit PreferenceStore(std::filesystem::path folder, std::unique_ptr<FileSystem> files = nullptr);

    /// The player's data folder: $XDG_DATA_HOME/gatewatch when that is an absolute path, else
    /// $HOME/.local/share/gatewatch, else "gatewatch" under the working folder.
    [[nodiscard]] static std::filesystem::path DefaultFolder();

    /// The int stored at the key, or the default when the key is absent or holds another type (which
    /// is logged as a warning naming the key and both types, once until the entry changes).
    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const noexcept;
    /// The float stored at the key, or the default when the key is absent or holds another type (logged
    /// as GetInt does).
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const noexcept;
    /// The text stored at the key (which may itself be absent), or the default when the key is absent
    /// or holds another type (logged as GetInt does).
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

    /// Writes every entry to disk durably if entries changed since the last successful commit; with
    /// nothing changed it touches no file. Returns false (and logs why) only when there was something
    /// to save and that did not fully happen; the store then stays dirty, and the last successful
    /// commit still loads (or the new entries, when only the final folder sync failed).
    bool Save() noexcept;
    /// Commits only if entries changed since the last successful commit; true if it committed.
    /// Meant for the end of every frame and for quitting.
    bool CommitIfDirty() noexcept;
    /// Replaces the entries with what is on disk: the main file, else the backup, else nothing.
    /// A damaged file, or anything at a file's name that is not a regular file of at most
    /// kMaxFileBytes, is renamed aside (never deleted, overwritten or read whole) and the log says
    /// what happened.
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

private:
    struct Attempt;

    [[nodiscard]] Attempt ReadEntries(const std::filesystem::path& file);
    [[nodiscard]] FsStatus SetAside(const std::filesystem::path& file, const std::string& problem);
    void SetAsideOrRemember(const std::filesystem::path& file, const std::string& problem);
    void RemoveLeftovers();
    [[nodiscard]] FsStatus MakeFolder();
    [[nodiscard]] FsStatus SyncNewFolders();
    [[nodiscard]] bool TakeFolderLate();
    bool Commit() noexcept;
    [[nodiscard]] bool CommitSteps();
    [[nodiscard]] FsStatus KeepBackup();
    [[nodiscard]] std::filesystem::path NextName(std::string_view stem);
    [[nodiscard]] FsStatus WriteNew(std::string_view stem, std::string_view text,
                                    const std::filesystem::path& copyOf, std::filesystem::path& written);
    bool Fail(std::string_view reason) noexcept;
    void Put(std::string_view key, PreferenceValue value);
    void Changed(std::string_view key) noexcept;
    void WarnMistyped(std::string_view key, const PreferenceValue& held,
                      std::string_view asked) const noexcept;

    std::unique_ptr<FileSystem> m_files;
    std::filesystem::path m_folder;
    // The folder's lock, held for the store's life once it could be taken.
    std::unique_ptr<FolderLock> m_lock;
    // Whether the folder could not be created when the store opened: the lock was not taken then, so a
    // commit takes it first and must not replace a file another copy saved meanwhile.
    bool m_openedWithoutFolder = false;
    PreferenceEntries m_entries;
    bool m_dirty = false;
    // Damaged files that could not be renamed aside (file, what is wrong). A commit must not
    // replace them, so it retries setting them aside first.
    std::vector<std::pair<std::filesystem::path, std::string>> m_notSetAside;
    // Folders that gained an entry (a folder the store created) whose sync has not yet worked.
    std::vector<std::filesystem::path> m_unsyncedFolders;
    // Tells the names of this process's new files apart.
    std::uint64_t m_nextNameNumber = 1;
    // The last failure logged, so a commit failing the same way every frame is logged once.
    std::string m_lastFailure;
    // Keys whose mistyped read was logged; a key leaves when its entry changes.
    mutable std::set<std::string, std::less<>> m_mistypedLogged;
};

}  // namespace engine
