#include "engine/prefs/PreferenceStore.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// A key or text for a log line, with bytes that are not UTF-8 shown as U+FFFD.
std::string Printable(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// A commit's new file, and the backup's second name before it takes the backup's place, are written under
// these prefixes; anything under them is what an interrupted commit left.
constexpr std::string_view kNewFileStem = ".tmp-";
constexpr std::string_view kNewBackupStem = ".bak.tmp-";
// How many names a new file tries before the commit gives up (a name is taken only by a leftover that
// this process's own number happens to match).
constexpr int kNameAttempts = 100;

std::string TypeName(const PreferenceValue& value) {
    if (std::holds_alternative<std::int32_t>(value)) return "an int";
    if (std::holds_alternative<float>(value)) return "a float";
    return "a string";
}

}  // namespace

struct PreferenceStore::Attempt {
    enum class State { Loaded, Missing, Unusable };
    State state = State::Missing;
    PreferenceEntries entries;
    // What is wrong, as the end of a sentence about the file: "is damaged (...)".
    std::string problem;
};

PreferenceStore::PreferenceStore(std::filesystem::path folder, std::unique_ptr<FileSystem> files)
    : m_files(files ? std::move(files) : FileSystem::Posix()), m_folder(std::move(folder)) {
    if (FsStatus made = MakeFolder(); !made.Ok()) {
        m_openedWithoutFolder = true;
        Log::Warning("Preference folder " + Quote(m_folder) + " cannot be used (" + made.error +
                     "); nothing can be saved until it can");
    } else {
        (void)SyncNewFolders();  // A commit retries, and says so if it still fails.
        LockResult locked = m_files->LockFolder(m_folder);
        if (locked.busy) {
            throw PreferencesInUse("the preference folder " + Quote(m_folder) +
                                   " is in use by another copy of the game");
        }
        if (!locked.lock) {
            Log::Warning("Preference folder " + Quote(m_folder) + " could not be locked (" + locked.error +
                         "); another copy of the game using it would not be noticed");
        }
        m_lock = std::move(locked.lock);
    }
    Load();
}

std::filesystem::path PreferenceStore::DefaultFolder() {
    // An XDG path that is not absolute is to be ignored, by that convention's own rule.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return std::filesystem::path(dataHome) / "gatewatch";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "gatewatch";
    // No home at all (a bare service account): keep the player's progress beside the game rather than
    // nowhere.
    return "gatewatch";
}

std::filesystem::path PreferenceStore::MainPath() const {
    return m_folder / kFileName;
}
std::filesystem::path PreferenceStore::BackupPath() const {
    return WithSuffix(MainPath(), ".bak");
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const noexcept {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return defaultValue;
    if (const auto* value = std::get_if<std::int32_t>(&found->second)) return *value;
    WarnMistyped(key, found->second, "an int");
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const noexcept {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return defaultValue;
    if (const auto* value = std::get_if<float>(&found->second)) return *value;
    WarnMistyped(key, found->second, "a float");
    return defaultValue;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key,
                                                      std::optional<std::string> defaultValue) const {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return defaultValue;
    if (const auto* value = std::get_if<std::optional<std::string>>(&found->second)) return *value;
    WarnMistyped(key, found->second, "a string");
    return defaultValue;
}

void PreferenceStore::WarnMistyped(std::string_view key, const PreferenceValue& held,
                                   std::string_view asked) const noexcept {
    try {
        // Once per entry: a screen that reads it every frame would otherwise fill the log.
        if (m_mistypedLogged.find(key) != m_mistypedLogged.end()) return;
        m_mistypedLogged.emplace(key);
        Log::Warning("Preference " + Printable(key) + " holds " + TypeName(held) + ", not " +
                     std::string(asked) + "; the default is used instead");
    } catch (...) {
        // Out of memory while reporting: the default is still returned.
    }
}

bool PreferenceStore::HasKey(std::string_view key) const noexcept {
    return m_entries.find(key) != m_entries.end();
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::optional<std::string> value) {
    if (value && !PreferenceFile::IsStorableText(*value)) {
        Log::Error("Preference " + Printable(key) + " not stored: its text " + Printable(*value) +
                   " is not valid UTF-8");
        return;
    }
    Put(key, std::move(value));
}

void PreferenceStore::Put(std::string_view key, PreferenceValue value) {
    if (!PreferenceFile::IsStorableText(key)) {
        Log::Error("Preference key " + Printable(key) + " not stored: it is not valid UTF-8");
        return;
    }
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        m_entries.emplace(std::string(key), std::move(value));
    } else if (!PreferenceFile::SameValue(found->second, value)) {
        found->second = std::move(value);
    } else {
        return;  // Re-storing the same value is not a change worth a disk write.
    }
    Changed(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return;
    m_entries.erase(found);
    Changed(key);
}

void PreferenceStore::DeleteAll() noexcept {
    if (m_entries.empty()) return;
    m_entries.clear();
    m_mistypedLogged.clear();
    m_dirty = true;
}

void PreferenceStore::Changed(std::string_view key) noexcept {
    m_dirty = true;
    if (const auto logged = m_mistypedLogged.find(key); logged != m_mistypedLogged.end())
        m_mistypedLogged.erase(logged);
}

bool PreferenceStore::Save() noexcept {
    return !m_dirty || Commit();
}

bool PreferenceStore::CommitIfDirty() noexcept {
    return m_dirty && Commit();
}

bool PreferenceStore::Commit() noexcept {
    try {
        if (!CommitSteps()) return false;
    } catch (const std::exception& error) {
        return Fail(error.what());
    } catch (...) {
        return Fail("unknown error");
    }
    m_dirty = false;
    if (!m_lastFailure.empty()) {
        Log::Info("Preferences saved to " + Quote(MainPath()) + " again after earlier failures");
        m_lastFailure.clear();
    }
    return true;
}

bool PreferenceStore::Fail(std::string_view reason) noexcept {
    try {
        // The engine retries every frame; one line per distinct failure keeps the log readable.
        std::string message = "Could not save preferences: " + std::string(reason);
        if (message != m_lastFailure) Log::Error(message);
        m_lastFailure = std::move(message);
    } catch (...) {
        // Out of memory while reporting: the false result still tells the caller.
    }
    return false;
}

FsStatus PreferenceStore::MakeFolder() {
    std::filesystem::path folder = m_folder.has_filename() ? m_folder : m_folder.parent_path();
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path level = folder; !level.empty() && !m_files->Exists(level);
         level = level.parent_path()) {
        missing.push_back(level);
        if (level == level.parent_path()) break;
    }
    // An existing folder is asked too, so that a file in its place is found out.
    if (missing.empty()) missing.push_back(folder);
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        const bool existed = m_files->Exists(*level);
        if (FsStatus status = m_files->CreateDirectory(*level); !status.Ok()) {
            return {"creating the folder " + Quote(*level) + " failed: " + status.error};
        }
        // A new folder is a new name in its parent: until the parent is synced, a power cut may lose the
        // folder and every file saved in it.
        if (!existed) {
            const std::filesystem::path parent = level->parent_path();
            m_unsyncedFolders.push_back(parent.empty() ? std::filesystem::path(".") : parent);
        }
    }
    return {};
}

FsStatus PreferenceStore::SyncNewFolders() {
    while (!m_unsyncedFolders.empty()) {
        const std::filesystem::path& folder = m_unsyncedFolders.front();
        if (FsStatus status = m_files->SyncDirectory(folder); !status.Ok()) {
            return {"syncing the folder " + Quote(folder) + " failed: " + status.error};
        }
        m_unsyncedFolders.erase(m_unsyncedFolders.begin());
    }
    return {};
}

bool PreferenceStore::TakeFolderLate() {
    if (!m_lock) {
        LockResult locked = m_files->LockFolder(m_folder);
        if (locked.busy) {
            return Fail("the preference folder " + Quote(m_folder) +
                        " is in use by another copy of the game, which started after this one");
        }
        m_lock = std::move(locked.lock);
    }
    // The folder did not exist when this copy loaded, so whatever preferences are there now were saved by
    // another copy since: they are newer than anything this one knows of.
    if (m_files->Exists(MainPath()) || m_files->Exists(BackupPath())) {
        return Fail("another copy of the game saved preferences in " + Quote(m_folder) +
                    " since this one started; they are kept, and load at the next start");
    }
    m_openedWithoutFolder = false;
    return true;
}

bool PreferenceStore::CommitSteps() {
    const std::string text = PreferenceFile::Serialise(m_entries);
    // What is written must load again, and loading refuses larger files.
    if (text.size() > kMaxFileBytes) {
        return Fail("the entries come to " + std::to_string(text.size()) + " bytes, over the limit of " +
                    std::to_string(kMaxFileBytes) + " bytes of a preference file");
    }
    const auto failed = [this](std::string_view step, const std::filesystem::path& path,
                               const FsStatus& status) {
        return Fail(std::string(step) + " " + Quote(path) + " failed: " + status.error);
    };

    // A file that loading could not use, still in place, would be lost once a commit renames over it.
    while (!m_notSetAside.empty()) {
        const auto [file, problem] = m_notSetAside.front();
        if (m_files->Exists(file)) {
            if (FsStatus status = SetAside(file, problem); !status.Ok()) {
                return Fail("the file " + Quote(file) +
                            " that loading could not use could not be set aside (" + status.error +
                            "), and saving would replace it");
            }
        }
        m_notSetAside.erase(m_notSetAside.begin());
    }

    if (FsStatus status = MakeFolder(); !status.Ok()) return Fail(status.error);
    if (m_openedWithoutFolder && !TakeFolderLate()) return false;
    if (FsStatus status = SyncNewFolders(); !status.Ok()) return Fail(status.error);

    std::filesystem::path written;
    if (FsStatus status = WriteNew(kNewFileStem, text, MainPath(), written); !status.Ok())
        return Fail(status.error);
    // The main file stays where it is until the new one replaces it in one step, so there is no moment
    // without it; the backup is made a second name of it first.
    if (m_files->Exists(MainPath())) {
        if (FsStatus status = KeepBackup(); !status.Ok()) {
            (void)m_files->Remove(written);
            return failed("keeping the backup", BackupPath(), status);
        }
    }
    if (FsStatus status = m_files->Rename(written, MainPath()); !status.Ok()) {
        (void)m_files->Remove(written);
        return failed("renaming into place", MainPath(), status);
    }
    // Until the folder is synced the renames may not survive a power cut, so the commit is not done.
    if (FsStatus status = m_files->SyncDirectory(m_folder); !status.Ok()) {
        return failed("syncing the folder", m_folder, status);
    }
    return true;
}

FsStatus PreferenceStore::KeepBackup() {
    // A hard link costs no copy; where links are not to be had (some removable or network folders), a
    // copy of the main file is written instead.
    std::filesystem::path staged;
    for (int attempt = 0; attempt < kNameAttempts && staged.empty(); ++attempt) {
        const std::filesystem::path name = NextName(kNewBackupStem);
        if (m_files->Link(MainPath(), name).Ok()) {
            staged = name;
        } else if (!m_files->Exists(name)) {
            break;  // Not a taken name: links do not work here.
        }
    }
    if (staged.empty()) {
        FileContents old = m_files->ReadFile(MainPath(), kMaxFileBytes);
        if (old.state != FileContents::State::Read) {
            return {"reading " + Quote(MainPath()) +
                    " to copy it failed: " + (old.error.empty() ? std::string("it is gone") : old.error)};
        }
        if (FsStatus status = WriteNew(kNewBackupStem, old.bytes, BackupPath(), staged); !status.Ok())
            return status;
    }
    FsStatus status = m_files->Rename(staged, BackupPath());
    // A rename between two names of one file does nothing (the backup already is the main file when
    // the last commit stopped after keeping it), so the staged name may still be there.
    if (!status.Ok() || m_files->Exists(staged)) (void)m_files->Remove(staged);
    return status;
}

std::filesystem::path PreferenceStore::NextName(std::string_view stem) {
    // The process id keeps two processes apart even without the lock (a folder that could not be
    // locked); the number keeps this process's own files apart.
    return WithSuffix(MainPath(), std::string(stem) + std::to_string(::getpid()) + "-" +
                                      std::to_string(m_nextNameNumber++));
}

FsStatus PreferenceStore::WriteNew(std::string_view stem, std::string_view text,
                                   const std::filesystem::path& copyOf, std::filesystem::path& written) {
    // Messages name the file the new one is to become: the new one's own name differs at every attempt
    // (which would defeat logging a repeated failure once) and is gone once the attempt failed.
    const std::string what = "the new copy of " + Quote(copyOf);
    OpenedFile opened;
    std::filesystem::path path;
    for (int attempt = 0; attempt < kNameAttempts && !opened.file; ++attempt) {
        path = NextName(stem);
        opened = m_files->CreateNew(path);
        if (!opened.file && !opened.exists) {
            return {"creating " + what + " failed: " + (opened.error.empty() ? "no file" : opened.error)};
        }
    }
    if (!opened.file) return {"creating " + what + " failed: every name tried is taken"};

    const auto failed = [this, &path, &what](std::string_view step, const std::string& error) {
        (void)m_files->Remove(path);
        return FsStatus{std::string(step) + " " + what + " failed: " + error};
    };
    std::string_view rest = text;
    while (!rest.empty()) {
        const WriteResult result = opened.file->Write(rest);
        if (!result.error.empty()) return failed("writing", result.error);
        if (result.written == 0 || result.written > rest.size()) return failed("writing", "no progress");
        rest.remove_prefix(result.written);
    }
    if (FsStatus status = opened.file->Sync(); !status.Ok()) return failed("syncing", status.error);
    if (FsStatus status = opened.file->Close(); !status.Ok()) return failed("closing", status.error);
    written = path;
    return {};
}

PreferenceStore::Attempt PreferenceStore::ReadEntries(const std::filesystem::path& file) {
    Attempt attempt;
    FileContents contents = m_files->ReadFile(file, kMaxFileBytes);
    switch (contents.state) {
        case FileContents::State::Missing:
            return attempt;
        case FileContents::State::NotAFile:
            attempt.state = Attempt::State::Unusable;
            attempt.problem = "cannot be used (" + contents.error + ")";
            return attempt;
        case FileContents::State::Failed:
            attempt.state = Attempt::State::Unusable;
            attempt.problem = "is damaged (could not be read: " + contents.error + ")";
            return attempt;
        case FileContents::State::Read:
            break;
    }
    PreferenceParseResult parsed = PreferenceFile::Parse(contents.bytes);
    if (!parsed) {
        attempt.state = Attempt::State::Unusable;
        attempt.problem = "is damaged (" + parsed.error + ")";
        return attempt;
    }
    attempt.state = Attempt::State::Loaded;
    attempt.entries = std::move(*parsed.entries);
    return attempt;
}

FsStatus PreferenceStore::SetAside(const std::filesystem::path& file, const std::string& problem) {
    // The first free name: an earlier damaged file is evidence too, and is never replaced.
    constexpr int kMaxDamaged = 1000;
    std::filesystem::path aside;
    for (int n = 1; n <= kMaxDamaged && aside.empty(); ++n) {
        const std::filesystem::path candidate = WithSuffix(file, ".damaged-" + std::to_string(n));
        if (!m_files->Exists(candidate)) aside = candidate;
    }
    if (aside.empty()) return {"no free name for it in the folder"};
    FsStatus status = m_files->Rename(file, aside);
    if (status.Ok()) {
        Log::Warning("Preference file " + Quote(file) + " " + problem + "; set aside as " +
                     Quote(aside.filename()));
    }
    return status;
}

void PreferenceStore::SetAsideOrRemember(const std::filesystem::path& file, const std::string& problem) {
    if (FsStatus status = SetAside(file, problem); !status.Ok()) {
        Log::Error("Preference file " + Quote(file) + " " + problem +
                   " and could not be set aside: " + status.error);
        m_notSetAside.emplace_back(file, problem);
    }
}

void PreferenceStore::RemoveLeftovers() {
    const std::string main(kFileName);
    for (const std::string& name : m_files->List(m_folder)) {
        // Older builds wrote their new file as prefs.json.tmp, so the bare name goes too.
        const bool leftover =
            name.starts_with(main + ".tmp") || name.starts_with(main + std::string(kNewBackupStem));
        if (leftover) (void)m_files->Remove(m_folder / name);
    }
}

void PreferenceStore::Load() {
    m_entries.clear();
    m_dirty = false;
    m_notSetAside.clear();
    m_mistypedLogged.clear();
    // Only a store holding the lock knows that no commit is under way in the folder.
    if (m_lock) RemoveLeftovers();

    Attempt main = ReadEntries(MainPath());
    if (main.state == Attempt::State::Loaded) {
        m_entries = std::move(main.entries);
        return;
    }
    Attempt backup = ReadEntries(BackupPath());
    if (main.state == Attempt::State::Missing && backup.state == Attempt::State::Missing)
        return;  // First run.

    if (main.state == Attempt::State::Unusable) SetAsideOrRemember(MainPath(), main.problem);
    if (backup.state == Attempt::State::Loaded) {
        m_entries = std::move(backup.entries);
        // Write the main file again at the next commit, so there are two good copies once more.
        m_dirty = true;
        Log::Warning((main.state == Attempt::State::Missing
                          ? "Preference file " + Quote(MainPath()) + " is missing; "
                          : std::string()) +
                     "loaded preferences from the backup " + Quote(BackupPath()));
        return;
    }
    if (backup.state == Attempt::State::Unusable) SetAsideOrRemember(BackupPath(), backup.problem);
    Log::Warning("No usable preference file in " + Quote(m_folder) + "; starting with empty preferences");
}

}  // namespace engine
