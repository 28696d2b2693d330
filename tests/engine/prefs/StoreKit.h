#pragma once

// What the preference-store tests share: a temporary folder, file helpers, a file system that fails
// on request, and a fixture capturing the log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine::testing {

namespace fs = std::filesystem;

// A fresh folder under the test's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::path(::testing::TempDir()) / "gatewatch-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        m_path = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_path, ignored);
    }
    [[nodiscard]] const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The entries a file on disk holds, read as the loader reads them; nothing when it does not parse.
inline std::optional<PreferenceEntries> FileEntries(const fs::path& file) {
    if (!fs::is_regular_file(file)) return std::nullopt;
    PreferenceParseResult parsed = PreferenceFile::Parse(ReadBytes(file));
    return parsed.entries;
}

inline bool FileHolds(const fs::path& file, const PreferenceEntries& expected) {
    const auto entries = FileEntries(file);
    return entries && PreferenceFile::SameEntries(*entries, expected);
}

// What a fault-injecting file system is told to do, shared by the test and the store's file system.
struct Faults {
    // Asked before each operation ("read", "mkdir", "lock", "open", "write", "sync", "close", "link",
    // "rename", "remove", "syncdir") with the path it acts on (for a rename or link, its destination);
    // true makes it fail.
    std::function<bool(const std::string& operation, const fs::path& path)> fail;
    // Called before each of those operations, to look at the folder as a crash there would leave it.
    std::function<void(const std::string& operation)> before;
    std::vector<std::string> performed;  // Every operation asked for, in order.
    std::vector<fs::path> paths;         // The path of each, in the same order.
    std::string failed;                  // The last operation that was made to fail.
    bool diskFull = false;               // Set by a failed write: every later write fails too.
    std::size_t maxWrite = std::numeric_limits<std::size_t>::max();  // Longer writes come back short.

    bool ShouldFail(const std::string& operation, const fs::path& path) {
        if (before) before(operation);
        performed.push_back(operation);
        paths.push_back(path);
        if (!fail || !fail(operation, path)) return false;
        failed = operation;
        return true;
    }
    void Forget() {
        performed.clear();
        paths.clear();
    }
};

inline constexpr const char* kIoError = "Input/output error";
inline constexpr const char* kDiskFull = "No space left on device";

class FaultyWritableFile final : public WritableFile {
public:
    FaultyWritableFile(std::unique_ptr<WritableFile> inner, std::shared_ptr<Faults> faults, fs::path path)
        : m_inner(std::move(inner)), m_faults(std::move(faults)), m_path(std::move(path)) {}

    WriteResult Write(std::string_view bytes) override {
        if (m_faults->diskFull) return {0, kDiskFull};
        if (m_faults->ShouldFail("write", m_path)) {
            // The disk fills up half-way: half the bytes land, the next write finds no room.
            m_faults->diskFull = true;
            return m_inner->Write(bytes.substr(0, bytes.size() / 2));
        }
        return m_inner->Write(bytes.substr(0, std::min(bytes.size(), m_faults->maxWrite)));
    }
    FsStatus Sync() override {
        return m_faults->ShouldFail("sync", m_path) ? FsStatus{kIoError} : m_inner->Sync();
    }
    FsStatus Close() override {
        FsStatus status = m_inner->Close();  // The descriptor is gone either way, as with POSIX close.
        return m_faults->ShouldFail("close", m_path) ? FsStatus{kIoError} : status;
    }

private:
    std::unique_ptr<WritableFile> m_inner;
    std::shared_ptr<Faults> m_faults;
    fs::path m_path;
};

// The real file system, with any operation made to fail on request.
class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(std::shared_ptr<Faults> faults) : m_faults(std::move(faults)) {}

    FileContents ReadFile(const fs::path& path, std::size_t maxBytes) override {
        if (m_faults->ShouldFail("read", path)) return {FileContents::State::Failed, {}, kIoError};
        return m_real->ReadFile(path, maxBytes);
    }
    bool Exists(const fs::path& path) override { return m_real->Exists(path); }
    std::vector<std::string> List(const fs::path& folder) override { return m_real->List(folder); }
    FsStatus CreateDirectory(const fs::path& path) override {
        return m_faults->ShouldFail("mkdir", path) ? FsStatus{kIoError} : m_real->CreateDirectory(path);
    }
    LockResult LockFolder(const fs::path& path) override {
        if (m_faults->ShouldFail("lock", path)) return {nullptr, false, "No locks available"};
        return m_real->LockFolder(path);
    }
    OpenedFile CreateNew(const fs::path& path) override {
        if (m_faults->ShouldFail("open", path)) return {nullptr, "Read-only file system", false};
        OpenedFile opened = m_real->CreateNew(path);
        if (opened.file)
            opened.file = std::make_unique<FaultyWritableFile>(std::move(opened.file), m_faults, path);
        return opened;
    }
    FsStatus Link(const fs::path& from, const fs::path& to) override {
        return m_faults->ShouldFail("link", to) ? FsStatus{"Operation not permitted"}
                                                : m_real->Link(from, to);
    }
    FsStatus Rename(const fs::path& from, const fs::path& to) override {
        return m_faults->ShouldFail("rename", to) ? FsStatus{kIoError} : m_real->Rename(from, to);
    }
    FsStatus Remove(const fs::path& path) override {
        return m_faults->ShouldFail("remove", path) ? FsStatus{kIoError} : m_real->Remove(path);
    }
    FsStatus SyncDirectory(const fs::path& path) override {
        return m_faults->ShouldFail("syncdir", path) ? FsStatus{kIoError} : m_real->SyncDirectory(path);
    }

private:
    std::shared_ptr<Faults> m_faults;
    std::unique_ptr<FileSystem> m_real = FileSystem::Posix();
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::BeginCapture(); }
    void TearDown() override { Log::EndCapture(); }

    [[nodiscard]] static std::vector<LogEntry> LinesAt(LogLevel level) {
        std::vector<LogEntry> lines;
        for (const LogEntry& entry : Log::Captured()) {
            if (entry.level == level) lines.push_back(entry);
        }
        return lines;
    }
    [[nodiscard]] static bool Logged(LogLevel level, const std::string& part) {
        const auto lines = LinesAt(level);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const LogEntry& e) { return e.message.find(part) != std::string::npos; });
    }
    [[nodiscard]] static std::string AllLines() {
        std::string text;
        for (const LogEntry& entry : Log::Captured())
            text += std::string(ToString(entry.level)) + ": " + entry.message + "\n";
        return text;
    }

    // The entries a fresh store finds in the folder, through the real file system. No other store may
    // have the folder open.
    [[nodiscard]] static PreferenceEntries Reopened(const fs::path& folder) {
        return PreferenceStore(folder).Entries();
    }

    [[nodiscard]] PreferenceStore FaultyStore() {
        return PreferenceStore(m_folder, std::make_unique<FaultyFileSystem>(m_faults));
    }
    void Heal() {
        m_faults->fail = nullptr;
        m_faults->before = nullptr;
        m_faults->diskFull = false;
    }

    TempFolder m_temp;
    fs::path m_folder = m_temp.Path() / "gatewatch";
    std::shared_ptr<Faults> m_faults = std::make_shared<Faults>();
};

// Two commits, so the main file holds {a: 2} and the backup {a: 1}.
struct TwoCommits {
    std::string main;
    std::string backup;
};

inline TwoCommits CommitTwice(const fs::path& folder) {
    PreferenceStore store(folder);
    store.SetInt("a", 1);
    store.SetString("name", "Ada");
    EXPECT_TRUE(store.Save());
    store.SetInt("a", 2);
    EXPECT_TRUE(store.Save());
    return {ReadBytes(store.MainPath()), ReadBytes(store.BackupPath())};
}

inline const PreferenceEntries kFirst = {{"a", 1}, {"name", std::optional<std::string>("Ada")}};
inline const PreferenceEntries kSecond = {{"a", 2}, {"name", std::optional<std::string>("Ada")}};

}  // namespace engine::testing
