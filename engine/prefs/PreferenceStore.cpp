#include "engine/prefs/PreferenceStore.h"

#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>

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

}  // namespace

struct PreferenceStore::Attempt {
    enum class State { Loaded, Missing, Unusable };
    State state = State::Missing;
    PreferenceEntries entries;
    std::string error;
};

PreferenceStore::PreferenceStore(std::filesystem::path folder, std::unique_ptr<FileSystem> files)
    : m_files(files ? std::move(files) : FileSystem::Posix()), m_folder(std::move(folder)) {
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
std::filesystem::path PreferenceStore::TempPath() const {
    return WithSuffix(MainPath(), ".tmp");
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const noexcept {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const noexcept {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return defaultValue;
    const auto* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key,
                                                      std::optional<std::string> defaultValue) const {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return defaultValue;
    const auto* value = std::get_if<std::optional<std::string>>(&found->second);
    return value != nullptr ? *value : defaultValue;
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
    m_dirty = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return;
    m_entries.erase(found);
    m_dirty = true;
}

void PreferenceStore::DeleteAll() noexcept {
    if (m_entries.empty()) return;
    m_entries.clear();
    m_dirty = true;
}

bool PreferenceStore::Save() noexcept {
    return Commit();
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

bool PreferenceStore::CommitSteps() {
    const std::string text = PreferenceFile::Serialise(m_entries);
    const auto failed = [this](std::string_view step, const std::filesystem::path& path,
                               const FsStatus& status) {
        return Fail(std::string(step) + " " + Quote(path) + " failed: " + status.error);
    };

    // A damaged file still in place would be lost once the backup step renames over it.
    while (!m_notSetAside.empty()) {
        const auto [file, reason] = m_notSetAside.front();
        if (m_files->Exists(file)) {
            if (FsStatus status = SetAside(file, reason); !status.Ok()) {
                return Fail("the damaged file " + Quote(file) + " could not be set aside (" + status.error +
                            "), and saving would replace it");
            }
        }
        m_notSetAside.erase(m_notSetAside.begin());
    }

    if (FsStatus status = m_files->CreateDirectories(m_folder); !status.Ok()) {
        return failed("creating the folder", m_folder, status);
    }
    if (FsStatus status = WriteTemp(text); !status.Ok()) {
        (void)m_files->Remove(TempPath());
        return Fail(status.error);
    }
    // From here to the second rename the previous commit stays loadable: first as the main file,
    // then as the backup (Load falls back to it when the main file is missing).
    if (m_files->Exists(MainPath())) {
        if (FsStatus status = m_files->Rename(MainPath(), BackupPath()); !status.Ok()) {
            (void)m_files->Remove(TempPath());
            return failed("keeping the backup", BackupPath(), status);
        }
    }
    if (FsStatus status = m_files->Rename(TempPath(), MainPath()); !status.Ok()) {
        (void)m_files->Remove(TempPath());
        return failed("renaming into place", MainPath(), status);
    }
    // Until the folder is synced the renames may not survive a power cut, so the commit is not done.
    if (FsStatus status = m_files->SyncDirectory(m_folder); !status.Ok()) {
        return failed("syncing the folder", m_folder, status);
    }
    return true;
}

FsStatus PreferenceStore::WriteTemp(const std::string& text) {
    const std::filesystem::path temp = TempPath();
    const auto failed = [&temp](std::string_view step, const std::string& error) {
        return FsStatus{std::string(step) + " " + Quote(temp) + " failed: " + error};
    };
    OpenedFile opened = m_files->OpenForWrite(temp);
    if (!opened.file) return failed("creating", opened.error.empty() ? "no file" : opened.error);
    std::string_view rest = text;
    while (!rest.empty()) {
        const WriteResult result = opened.file->Write(rest);
        if (!result.error.empty()) return failed("writing", result.error);
        if (result.written == 0 || result.written > rest.size()) return failed("writing", "no progress");
        rest.remove_prefix(result.written);
    }
    if (FsStatus status = opened.file->Sync(); !status.Ok()) return failed("syncing", status.error);
    if (FsStatus status = opened.file->Close(); !status.Ok()) return failed("closing", status.error);
    return {};
}

PreferenceStore::Attempt PreferenceStore::ReadEntries(const std::filesystem::path& file) {
    Attempt attempt;
    FileContents contents = m_files->ReadFile(file);
    if (contents.state == FileContents::State::Missing) return attempt;
    attempt.state = Attempt::State::Unusable;
    if (contents.state == FileContents::State::Failed) {
        attempt.error = "could not be read: " + contents.error;
        return attempt;
    }
    PreferenceParseResult parsed = PreferenceFile::Parse(contents.bytes);
    if (!parsed) {
        attempt.error = std::move(parsed.error);
        return attempt;
    }
    attempt.state = Attempt::State::Loaded;
    attempt.entries = std::move(*parsed.entries);
    return attempt;
}

FsStatus PreferenceStore::SetAside(const std::filesystem::path& file, const std::string& reason) {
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
        Log::Warning("Preference file " + Quote(file) + " is damaged (" + reason + "); set aside as " +
                     Quote(aside.filename()));
    }
    return status;
}

void PreferenceStore::SetAsideOrRemember(const std::filesystem::path& file, const std::string& reason) {
    if (FsStatus status = SetAside(file, reason); !status.Ok()) {
        Log::Error("Preference file " + Quote(file) + " is damaged (" + reason +
                   ") and could not be set aside: " + status.error);
        m_notSetAside.emplace_back(file, reason);
    }
}

void PreferenceStore::Load() {
    m_entries.clear();
    m_dirty = false;
    m_notSetAside.clear();

    Attempt main = ReadEntries(MainPath());
    if (main.state == Attempt::State::Loaded) {
        m_entries = std::move(main.entries);
        return;
    }
    Attempt backup = ReadEntries(BackupPath());
    if (main.state == Attempt::State::Missing && backup.state == Attempt::State::Missing)
        return;  // First run.

    if (main.state == Attempt::State::Unusable) SetAsideOrRemember(MainPath(), main.error);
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
    if (backup.state == Attempt::State::Unusable) SetAsideOrRemember(BackupPath(), backup.error);
    Log::Warning("No usable preference file in " + Quote(m_folder) + "; starting with empty preferences");
}

}  // namespace engine
