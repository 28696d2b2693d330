#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine::testing {
namespace {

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
        fs::remove_all(m_path, ignored);
    }
    [[nodiscard]] const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// What a fault-injecting file system is told to do, shared by the test and the store's file system.
struct Faults {
    // Asked before each operation ("read", "mkdir", "open", "write", "sync", "close", "rename",
    // "remove", "syncdir") with the path it acts on (for a rename, its destination); true makes it fail.
    std::function<bool(const std::string& operation, const fs::path& path)> fail;
    std::vector<std::string> performed;  // Every operation asked for, in order.
    std::string failed;                  // The last operation that was made to fail.
    bool diskFull = false;               // Set by a failed write: every later write fails too.
    std::size_t maxWrite = std::numeric_limits<std::size_t>::max();  // Longer writes come back short.

    bool ShouldFail(const std::string& operation, const fs::path& path) {
        performed.push_back(operation);
        if (!fail || !fail(operation, path)) return false;
        failed = operation;
        return true;
    }
};

constexpr const char* kIoError = "Input/output error";
constexpr const char* kDiskFull = "No space left on device";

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

    FileContents ReadFile(const fs::path& path) override {
        if (m_faults->ShouldFail("read", path)) return {FileContents::State::Failed, {}, kIoError};
        return m_real->ReadFile(path);
    }
    bool Exists(const fs::path& path) override { return m_real->Exists(path); }
    FsStatus CreateDirectories(const fs::path& path) override {
        return m_faults->ShouldFail("mkdir", path) ? FsStatus{kIoError} : m_real->CreateDirectories(path);
    }
    OpenedFile OpenForWrite(const fs::path& path) override {
        if (m_faults->ShouldFail("open", path)) return {nullptr, kDiskFull};
        OpenedFile opened = m_real->OpenForWrite(path);
        if (opened.file)
            opened.file = std::make_unique<FaultyWritableFile>(std::move(opened.file), m_faults, path);
        return opened;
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

    // The entries a fresh store finds in the folder, through the real file system.
    [[nodiscard]] static PreferenceEntries Reopened(const fs::path& folder) {
        return PreferenceStore(folder).Entries();
    }

    TempFolder m_temp;
    fs::path m_folder = m_temp.Path() / "gatewatch";
};

TEST_F(PreferenceStoreTest, EntriesAreTypedInOneSharedNamespace) {
    PreferenceStore store(m_folder);
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), std::nullopt);
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("k", 5);
    EXPECT_EQ(store.GetInt("k", 9), 5);
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    EXPECT_EQ(store.GetString("k"), std::nullopt);

    store.SetFloat("k", 1.5f);  // Another type replaces the entry.
    EXPECT_EQ(store.GetFloat("k"), 1.5f);
    EXPECT_EQ(store.GetInt("k", 9), 9);

    store.SetString("k", "x");
    EXPECT_EQ(store.GetString("k", "d"), "x");
    EXPECT_EQ(store.GetInt("k", 9), 9);
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);

    store.SetString("k", std::nullopt);  // Absent text is an entry of its own, not the default.
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k", "d"), std::nullopt);

    store.SetInt("other", 1);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(store.HasKey("other"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("other"));
    EXPECT_TRUE(Log::Captured().empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, ARestartReadsExactlyWhatWasSaved) {
    {
        PreferenceStore store(m_folder);
        store.SetInt("", -7);
        store.SetInt("with \"quotes\" and\nnewline", std::numeric_limits<std::int32_t>::min());
        store.SetFloat("minus zero", -0.0f);
        store.SetFloat("nan", std::bit_cast<float>(0x7FC0BEEFu));
        store.SetFloat("infinity", std::numeric_limits<float>::infinity());
        store.SetFloat("tenth", 0.1f);
        store.SetString("\xE6\xBC\xA2\xE5\xAD\x97", "\xF0\x9F\x99\x82");
        store.SetString("empty", "");
        store.SetString("absent", std::nullopt);
        ASSERT_TRUE(store.Save()) << AllLines();
        EXPECT_FALSE(store.IsDirty());
    }
    PreferenceStore again(m_folder);
    EXPECT_EQ(again.GetInt(""), -7);
    EXPECT_EQ(again.GetInt("with \"quotes\" and\nnewline"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Bits(again.GetFloat("minus zero", 1.0f)), 0x80000000u);
    EXPECT_EQ(Bits(again.GetFloat("nan")), 0x7FC0BEEFu);
    EXPECT_EQ(again.GetFloat("infinity"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Bits(again.GetFloat("tenth")), Bits(0.1f));
    EXPECT_EQ(again.GetString("\xE6\xBC\xA2\xE5\xAD\x97"), "\xF0\x9F\x99\x82");
    EXPECT_EQ(again.GetString("empty", "d"), "");
    EXPECT_TRUE(again.HasKey("absent"));
    EXPECT_EQ(again.GetString("absent", "d"), std::nullopt);
    EXPECT_EQ(again.Entries().size(), 9u);
    EXPECT_FALSE(again.IsDirty());
    EXPECT_TRUE(Log::Captured().empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, CommitIfDirtyWritesOnlyRealChangesAndAWipeStaysWiped) {
    PreferenceStore store(m_folder);
    EXPECT_FALSE(store.CommitIfDirty());
    EXPECT_FALSE(fs::exists(m_folder)) << "nothing to save should touch nothing";

    store.SetInt("stars", 3);
    EXPECT_TRUE(store.CommitIfDirty());
    EXPECT_FALSE(store.CommitIfDirty());

    // Storing what is already there, or deleting what is not, is no change.
    store.SetInt("stars", 3);
    store.DeleteKey("absent");
    EXPECT_FALSE(store.CommitIfDirty());
    store.SetFloat("volume", -0.0f);
    EXPECT_TRUE(store.CommitIfDirty());
    store.SetFloat("volume", 0.0f);  // Equal as numbers, but not the same bits.
    EXPECT_TRUE(store.CommitIfDirty());

    store.DeleteAll();
    EXPECT_TRUE(store.CommitIfDirty());
    EXPECT_TRUE(Reopened(m_folder).empty());
    EXPECT_TRUE(Log::Captured().empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, CommitCreatesAMissingFolderAndKeepsThePreviousFileAsBackup) {
    const fs::path nested = m_folder / "deeper" / "still";
    PreferenceStore store(nested);
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Commit()) << AllLines();
    EXPECT_EQ(Listing(nested), (std::vector<std::string>{"prefs.json"}));

    const std::string first = ReadBytes(store.MainPath());
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Commit()) << AllLines();
    EXPECT_EQ(Listing(nested), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
    EXPECT_EQ(ReadBytes(store.BackupPath()), first);
    EXPECT_EQ(Reopened(nested).at("a"), PreferenceValue(2));
    EXPECT_TRUE(Log::Captured().empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, CommitFailsWhenTheFolderCannotBeMade) {
    WriteBytes(m_temp.Path() / "file", "x");
    PreferenceStore store(m_temp.Path() / "file");
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(Logged(LogLevel::Error, "creating the folder")) << AllLines();
    EXPECT_EQ(ReadBytes(m_temp.Path() / "file"), "x");
}

// Two commits, so the main file holds {a: 2} and the backup {a: 1}.
struct TwoCommits {
    std::string main;
    std::string backup;
};

TwoCommits CommitTwice(const fs::path& folder) {
    PreferenceStore store(folder);
    store.SetInt("a", 1);
    store.SetString("name", "Ada");
    EXPECT_TRUE(store.Commit());
    store.SetInt("a", 2);
    EXPECT_TRUE(store.Commit());
    return {ReadBytes(store.MainPath()), ReadBytes(store.BackupPath())};
}

const PreferenceEntries kFirst = {{"a", 1}, {"name", std::optional<std::string>("Ada")}};
const PreferenceEntries kSecond = {{"a", 2}, {"name", std::optional<std::string>("Ada")}};

TEST_F(PreferenceStoreTest, ADamagedMainFileIsSetAsideReportedAndTheBackupLoads) {
    const TwoCommits good = CommitTwice(m_folder);
    std::string wrongChecksum = good.main;
    wrongChecksum.replace(wrongChecksum.find("\"value\":2"), 9, "\"value\":3");
    std::string wrongKind = good.main;
    wrongKind.replace(wrongKind.find("\"value\":2"), 9, "\"value\":\"2\"");
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"empty", "", "not valid JSON"},
        {"torn", good.main.substr(0, good.main.size() / 2), "not valid JSON"},
        {"garbage", std::string("\x00\xFF\x13garbage\x80", 11), "not valid JSON"},
        {"edited value", wrongChecksum, "$.checksum"},
        {"wrong kind", wrongKind, "$.entries[0].value: expected a 32-bit integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCaptured();
        WriteBytes(m_folder / "prefs.json", c.bytes);
        WriteBytes(m_folder / "prefs.json.bak", good.backup);

        PreferenceStore store(m_folder);
        EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst));
        EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), c.bytes);
        EXPECT_FALSE(fs::exists(store.MainPath()));
        EXPECT_TRUE(Logged(LogLevel::Warning, "'" + store.MainPath().string() + "' is damaged (" + c.reason))
            << AllLines();
        EXPECT_TRUE(Logged(LogLevel::Warning, "loaded preferences from the backup")) << AllLines();

        // The next frame writes the main file again from what was recovered.
        EXPECT_TRUE(store.CommitIfDirty());
        EXPECT_TRUE(PreferenceFile::SameEntries(Reopened(m_folder), kFirst));
        fs::remove(m_folder / "prefs.json.damaged-1");
    }
}

TEST_F(PreferenceStoreTest, AMainFileTornAtAnyByteLoadsTheLastGoodCommit) {
    const TwoCommits good = CommitTwice(m_folder);
    for (std::size_t length = 0; length < good.main.size(); ++length) {
        SCOPED_TRACE("main file cut to " + std::to_string(length) + " bytes");
        Log::ClearCaptured();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const std::string torn = good.main.substr(0, length);
        WriteBytes(m_folder / "prefs.json", torn);
        WriteBytes(m_folder / "prefs.json.bak", good.backup);

        const PreferenceStore store(m_folder);
        if (length + 1 == good.main.size()) {
            // Only the final newline is missing: the file is whole.
            ASSERT_TRUE(PreferenceFile::SameEntries(store.Entries(), kSecond)) << AllLines();
            ASSERT_TRUE(Log::Captured().empty()) << AllLines();
        } else {
            ASSERT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst)) << AllLines();
            ASSERT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), torn);
            ASSERT_TRUE(Logged(LogLevel::Warning, store.MainPath().string())) << AllLines();
        }
    }
}

TEST_F(PreferenceStoreTest, WithBothFilesDamagedItStartsEmptyAndSaysSo) {
    fs::create_directories(m_folder);
    WriteBytes(m_folder / "prefs.json", "{garbage");
    WriteBytes(m_folder / "prefs.json.bak", "also garbage");
    WriteBytes(m_folder / "prefs.json.damaged-1", "an older damaged file");

    PreferenceStore store(m_folder);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(Listing(m_folder), (std::vector<std::string>{"prefs.json.bak.damaged-1", "prefs.json.damaged-1",
                                                           "prefs.json.damaged-2"}));
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), "an older damaged file");
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-2"), "{garbage");
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.bak.damaged-1"), "also garbage");
    EXPECT_TRUE(Logged(LogLevel::Warning, "set aside as 'prefs.json.damaged-2'")) << AllLines();
    EXPECT_TRUE(Logged(LogLevel::Warning, "set aside as 'prefs.json.bak.damaged-1'")) << AllLines();
    EXPECT_TRUE(Logged(LogLevel::Warning, "starting with empty preferences")) << AllLines();

    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-2"), "{garbage");
}

TEST_F(PreferenceStoreTest, AMissingMainFileFallsBackToTheBackup) {
    // A crash between keeping the backup and renaming the new file into place leaves only the backup.
    (void)CommitTwice(m_folder);
    fs::remove(m_folder / "prefs.json");
    Log::ClearCaptured();

    PreferenceStore store(m_folder);
    EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst));
    EXPECT_TRUE(Logged(LogLevel::Warning, "is missing; loaded preferences from the backup")) << AllLines();
    EXPECT_EQ(Listing(m_folder), (std::vector<std::string>{"prefs.json.bak"}));
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8IsRefusedWithAnError) {
    PreferenceStore store(m_folder);
    store.SetInt("bad\xFFkey", 1);
    store.SetString("key", std::string("\xC0\x80", 2));
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(Logged(LogLevel::Error, "Preference key \"bad\xEF\xBF\xBDkey\" not stored")) << AllLines();
    EXPECT_TRUE(Logged(LogLevel::Error, "Preference \"key\" not stored")) << AllLines();
}

TEST_F(PreferenceStoreTest, DefaultFolderFollowsTheDataHomeConvention) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    struct Case {
        const char* dataHome;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/gatewatch"},
        {nullptr, "/home/p", "/home/p/.local/share/gatewatch"},
        {"relative/data", "/home/p", "/home/p/.local/share/gatewatch"},
        {"", "/home/p", "/home/p/.local/share/gatewatch"},
        {nullptr, nullptr, "gatewatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        c.dataHome ? ::setenv("XDG_DATA_HOME", c.dataHome, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(PreferenceStore::DefaultFolder(), c.expected);
    }
    for (const Saved& s : saved) s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);
}

// ---- Faults injected into the file system ----

class PreferenceStoreFaultTest : public PreferenceStoreTest {
protected:
    [[nodiscard]] PreferenceStore FaultyStore() {
        return PreferenceStore(m_folder, std::make_unique<FaultyFileSystem>(m_faults));
    }
    void Heal() {
        m_faults->fail = nullptr;
        m_faults->diskFull = false;
    }

    std::shared_ptr<Faults> m_faults = std::make_shared<Faults>();
};

TEST_F(PreferenceStoreFaultTest, FailingAnyCommitStepKeepsTheLastCommitAndTheNextFrameRetries) {
    // Count the steps of one good commit over an existing file.
    (void)CommitTwice(m_folder);
    std::size_t steps = 0;
    {
        PreferenceStore store = FaultyStore();
        m_faults->performed.clear();
        store.SetInt("a", 3);
        ASSERT_TRUE(store.Commit());
        steps = m_faults->performed.size();
    }
    // The file is complete and on the device before it replaces the old one, and the renames are
    // synced before the commit counts.
    ASSERT_EQ(m_faults->performed, (std::vector<std::string>{"mkdir", "open", "write", "sync", "close",
                                                             "rename", "rename", "syncdir"}));

    for (std::size_t failing = 1; failing <= steps; ++failing) {
        fs::remove_all(m_folder);
        (void)CommitTwice(m_folder);
        Log::ClearCaptured();
        PreferenceStore store = FaultyStore();
        std::size_t seen = 0;
        m_faults->fail = [&seen, failing](const std::string&, const fs::path&) { return ++seen == failing; };
        store.SetInt("a", 3);
        const PreferenceEntries third = store.Entries();

        const bool committed = store.Commit();
        const std::string step = m_faults->failed;
        SCOPED_TRACE("failing step " + std::to_string(failing) + ": " + step);
        EXPECT_FALSE(committed);
        EXPECT_TRUE(store.IsDirty());
        EXPECT_EQ(LinesAt(LogLevel::Error).size(), 1u) << AllLines();
        EXPECT_TRUE(Logged(LogLevel::Error, "Could not save preferences")) << AllLines();
        EXPECT_FALSE(fs::exists(store.TempPath()));

        // What loads is the last good commit, except that a failed folder sync comes after the new
        // file is in place: the commit was not claimed, but the new entries are there.
        Heal();
        const PreferenceEntries& expected = step == "syncdir" ? third : kSecond;
        EXPECT_TRUE(PreferenceFile::SameEntries(Reopened(m_folder), expected));

        // The next frame's commit goes through.
        EXPECT_TRUE(store.CommitIfDirty());
        EXPECT_FALSE(store.IsDirty());
        EXPECT_TRUE(PreferenceFile::SameEntries(Reopened(m_folder), third));
        EXPECT_TRUE(Logged(LogLevel::Info, "again after earlier failures")) << AllLines();
        for (const std::string& name : Listing(m_folder)) {
            EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.bak") << name;
        }
    }
}

TEST_F(PreferenceStoreFaultTest, ADiskFullHalfWayIsReportedAndLosesNothing) {
    const TwoCommits good = CommitTwice(m_folder);
    PreferenceStore store = FaultyStore();
    m_faults->fail = [](const std::string& operation, const fs::path&) { return operation == "write"; };
    store.SetString("name", std::string(100000, 'z'));

    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Logged(LogLevel::Error, "writing '" + store.TempPath().string() + "' failed: " + kDiskFull))
        << AllLines();
    EXPECT_EQ(ReadBytes(store.MainPath()), good.main);
    EXPECT_EQ(ReadBytes(store.BackupPath()), good.backup);
    EXPECT_FALSE(fs::exists(store.TempPath()));
}

TEST_F(PreferenceStoreFaultTest, ShortWritesAreCompletedNotMistakenForFailures) {
    m_faults->maxWrite = 7;
    PreferenceStore store = FaultyStore();
    store.SetString("name", "a text longer than one short write");
    EXPECT_TRUE(store.Save()) << AllLines();
    EXPECT_EQ(Reopened(m_folder).at("name"),
              PreferenceValue(std::optional<std::string>("a text longer than one short write")));
}

TEST_F(PreferenceStoreFaultTest, AFailureRepeatedEveryFrameIsLoggedOnce) {
    PreferenceStore store = FaultyStore();
    m_faults->fail = [](const std::string& operation, const fs::path&) { return operation == "sync"; };
    store.SetInt("a", 1);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.CommitIfDirty());
    EXPECT_EQ(LinesAt(LogLevel::Error).size(), 1u) << AllLines();
    EXPECT_TRUE(Logged(LogLevel::Error, "syncing '" + store.TempPath().string() + "' failed")) << AllLines();
    EXPECT_FALSE(fs::exists(store.MainPath()));

    Heal();
    EXPECT_TRUE(store.CommitIfDirty());
    EXPECT_EQ(Reopened(m_folder).at("a"), PreferenceValue(1));
}

TEST_F(PreferenceStoreFaultTest, AnUnreadableMainFileIsSetAsideUntouchedAndTheBackupLoads) {
    const TwoCommits good = CommitTwice(m_folder);
    m_faults->fail = [](const std::string& operation, const fs::path& path) {
        return operation == "read" && path.filename() == "prefs.json";
    };
    PreferenceStore store = FaultyStore();
    EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst));
    EXPECT_TRUE(Logged(LogLevel::Warning, std::string("could not be read: ") + kIoError)) << AllLines();
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), good.main);
}

TEST_F(PreferenceStoreFaultTest, ADamagedFileThatCannotBeSetAsideIsNeverReplaced) {
    const TwoCommits good = CommitTwice(m_folder);
    WriteBytes(m_folder / "prefs.json", "torn{");
    m_faults->fail = [](const std::string& operation, const fs::path& to) {
        return operation == "rename" && to.filename().string().find("damaged") != std::string::npos;
    };
    PreferenceStore store = FaultyStore();
    EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst));
    EXPECT_TRUE(Logged(LogLevel::Error, "could not be set aside")) << AllLines();

    // Saving would rename the damaged file over the backup, so it refuses until the file is aside.
    store.SetInt("a", 5);
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(Logged(LogLevel::Error, "saving would replace it")) << AllLines();
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json"), "torn{");
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.bak"), good.backup);

    Heal();
    EXPECT_TRUE(store.CommitIfDirty());
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), "torn{");
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.bak"), good.backup);
    EXPECT_EQ(Reopened(m_folder).at("a"), PreferenceValue(5));
}

}  // namespace
}  // namespace engine::testing
