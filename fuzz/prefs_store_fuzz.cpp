// The preference store's load, with its fallback to the backup and its setting aside of damaged files,
// on a real folder made from the input, and the commit that follows.
//
// Input: one layout byte, then the bytes of prefs.json, a NUL byte, and the bytes of prefs.json.bak.
// The layout's low four bits (seed files use the characters '0' to '?'): 1 prefs.json is there, 2 the
// backup is there, 4 prefs.json is a folder instead of a file, 8 prefs.json.damaged-1 is already taken.
// Seeds: fuzz/corpus/prefs_store.
//
// Checks: the store holds the main file's entries when it reads, else the backup's, else none; no file
// that was in the folder is lost or changed (a damaged one is only renamed aside, never onto an earlier
// damaged file), and a damaged main file no longer stands in the way; a damaged file is named in a
// warning; the commit after the load succeeds, keeps every damaged file, and a store opened again on the
// folder loads the same entries without a warning.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

enum Layout : unsigned { kMain = 1, kBackup = 2, kMainIsFolder = 4, kDamagedTaken = 8 };

void Write(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file in the folder by name, with its bytes; a folder as "<folder>".
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string bytes = "<folder>";
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        files.emplace(entry.path().filename().string(), std::move(bytes));
    }
    return files;
}

// Whether every file of `before` is still in `after` (under any name) with the same bytes, each once.
bool NothingLost(const std::map<std::string, std::string>& before,
                 const std::map<std::string, std::string>& after, std::string_view except) {
    std::multimap<std::string, std::string> left;
    for (const auto& [name, bytes] : after) left.emplace(bytes, name);
    for (const auto& [name, bytes] : before) {
        if (name == except) continue;
        auto it = left.find(bytes);
        if (it == left.end()) {
            fuzz::Explain("lost " + name);
            return false;
        }
        left.erase(it);
    }
    return true;
}

// Whether a warning or error says that `file` (not a longer name that starts with its path) is damaged or
// cannot be used.
bool ToldDamaged(const std::filesystem::path& file) {
    const std::string path = file.string();
    for (const engine::LogEntry& line : engine::Log::Captured()) {
        // A file that cannot be read as preferences is "damaged"; a folder or other non-file at its name
        // "cannot be used". Either way the warning names it.
        if (line.level == engine::LogLevel::Info ||
            (line.message.find("is damaged") == std::string::npos &&
             line.message.find("cannot be used") == std::string::npos))
            continue;
        for (auto at = line.message.find(path); at != std::string::npos; at = line.message.find(path, at + 1))
            if (at + path.size() == line.message.size() || line.message[at + path.size()] != '.') return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::BeginInput();
    const unsigned layout = data[0] & 0x0fu;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = bytes.find('\0');
    const std::string_view main = bytes.substr(0, split);
    const std::string_view backup =
        split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

    const std::filesystem::path folder = fuzz::FreshFolder("prefs-store");
    const std::filesystem::path mainPath = folder / engine::PreferenceStore::kFileName;
    const std::filesystem::path backupPath = folder / "prefs.json.bak";
    const bool mainIsFile = (layout & kMain) && !(layout & kMainIsFolder);
    if (layout & kMainIsFolder)
        std::filesystem::create_directory(mainPath);
    else if (layout & kMain)
        Write(mainPath, main);
    if (layout & kBackup) Write(backupPath, backup);
    if (layout & kDamagedTaken) Write(folder / "prefs.json.damaged-1", "an earlier damaged file");
    const auto before = Snapshot(folder);

    const engine::PreferenceParseResult mainRead =
        mainIsFile ? engine::PreferenceFile::Parse(main) : engine::PreferenceParseResult{};
    const engine::PreferenceParseResult backupRead =
        (layout & kBackup) ? engine::PreferenceFile::Parse(backup) : engine::PreferenceParseResult{};
    const bool mainDamaged = (layout & kMainIsFolder) || (mainIsFile && !mainRead);
    const bool backupDamaged = (layout & kBackup) && !backupRead;
    engine::PreferenceEntries expected;
    if (mainRead)
        expected = *mainRead.entries;
    else if (backupRead)
        expected = *backupRead.entries;

    std::optional<engine::PreferenceEntries> loaded;
    {
        engine::PreferenceStore store(folder);
        if (!engine::PreferenceFile::SameEntries(store.Entries(), expected)) {
            fuzz::Explain("loaded other entries than the file it should have read");
            __builtin_trap();
        }
        if (!NothingLost(before, Snapshot(folder), "")) __builtin_trap();
        fuzz::ExplainLog();
        if (mainDamaged && (std::filesystem::exists(mainPath) || !ToldDamaged(mainPath))) __builtin_trap();
        // The backup is read only when the main file does not.
        if (!mainRead && backupDamaged && !ToldDamaged(backupPath)) __builtin_trap();
        // A store commits only what changed: one change of its own makes it write.
        store.SetInt("fuzz: commit", 1);
        if (!store.Save()) {
            fuzz::ExplainLog();
            __builtin_trap();
        }
        // The commit replaces the backup with the main file it read; every other file stays.
        if (!NothingLost(before, Snapshot(folder), mainRead ? "prefs.json.bak" : "")) __builtin_trap();
        loaded = store.Entries();
    }

    engine::Log::ClearCaptured();
    engine::PreferenceStore again(folder);
    if (!engine::PreferenceFile::SameEntries(again.Entries(), *loaded)) __builtin_trap();
    for (const engine::LogEntry& line : engine::Log::Captured())
        if (line.level != engine::LogLevel::Info) __builtin_trap();
    return 0;
}
