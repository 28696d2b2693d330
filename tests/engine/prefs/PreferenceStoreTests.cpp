/*
 * Drives a PreferenceStore against real files and checks what it holds in memory, what it leaves
 * on disk and what it logs. The first group of tests covers typed reads, exact round trips,
 * recovery from the backup, refused text and the default folder; the second makes chosen file
 * operations fail or write short through m_faults. Setters change memory, and Save or
 * CommitIfDirty carries the change to prefs.json, so a test that checks persistence opens or
 * parses the file afresh. Tests built on CommitTwice start with kSecond in the main file and
 * kFirst in the backup, so the entries that load show which file was used. Faults stay active
 * until Heal, which has to come before a retry that should succeed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/prefs/StoreKit.h"

namespace engine::testing {
namespace {

// Compares floats by representation. With ==, -0.0f equals 0.0f and a NaN does not equal itself,
// so neither could be checked for an exact round trip.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST_F(PreferenceStoreTest, EntriesAreTypedInOneSharedNamespace) {
    PreferenceStore store(m_folder);
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), std::nullopt);
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    EXPECT_FALSE(store.HasKey("missing"));

    // A key has one entry with one type, and reads do not convert. With the int 5 stored, GetFloat
    // gives back the caller's 2.5f rather than 5.0f, and GetString without a default gives
    // nullopt.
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
    // The default stands in for a missing or differently typed entry, but not for a stored
    // nullopt. A caller who passes "d" must still be ready for no text.
    EXPECT_EQ(store.GetString("k", "d"), std::nullopt);

    store.SetInt("other", 1);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(store.HasKey("other"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("other"));
    // The reads of another type said so (PreferenceFolderTests holds their wording); nothing else did.
    EXPECT_EQ(LinesAt(LogLevel::Warning).size(), 3u) << AllLines();
    // Equal counts mean that no line of another level was captured. Six reads above ask for the
    // wrong type yet three warnings are expected, so the store does not warn once per read.
    EXPECT_EQ(LinesAt(LogLevel::Warning).size(), Log::Captured().size()) << AllLines();
}

// Saves awkward keys and values, destroys the store and opens a second one on the same folder, so
// the values must come from the file and not from memory.
TEST_F(PreferenceStoreTest, ARestartReadsExactlyWhatWasSaved) {
    {
        PreferenceStore store(m_folder);
        // The empty string is a valid key.
        store.SetInt("", -7);
        // The quotes and the newline must be escaped in JSON, and the lowest 32-bit integer has no
        // positive counterpart, so parsing the digits first and negating afterwards would overflow
        // in 32 bits.
        store.SetInt("with \"quotes\" and\nnewline", std::numeric_limits<std::int32_t>::min());
        store.SetFloat("minus zero", -0.0f);
        // A NaN with payload bits of its own. Saving it as a plain "nan" would bring back some NaN
        // but lose these bits, and JSON numbers cannot express NaN or infinity at all.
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
    // One entry for each of the nine setters above, so nothing was dropped, merged or added by the
    // round trip.
    EXPECT_EQ(again.Entries().size(), 9u);
    // Loading fills the entries without marking them as changed; otherwise each start would cause
    // a needless commit.
    EXPECT_FALSE(again.IsDirty());
    EXPECT_TRUE(Log::Captured().empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, CommitIfDirtyWritesOnlyRealChangesAndAWipeStaysWiped) {
    // Held in an optional so that reset() can destroy the store before the folder is opened again.
    std::optional<PreferenceStore> store(m_folder);
    // The two calls report differently when there is nothing to write: CommitIfDirty returns false
    // because no commit took place, while Save returns true because nothing failed. CommitIfDirty
    // also returns false when a commit fails, so its result alone does not tell the two apart.
    EXPECT_FALSE(store->CommitIfDirty());
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{}) << "nothing to save writes no file";

    store->SetInt("stars", 3);
    EXPECT_TRUE(store->CommitIfDirty());
    EXPECT_FALSE(store->CommitIfDirty());

    // Storing what is already there, or deleting what is not, is no change.
    store->SetInt("stars", 3);
    store->DeleteKey("absent");
    EXPECT_FALSE(store->CommitIfDirty());
    // Sets up the bitwise comparison: -0.0f is 0x80000000 and 0.0f is 0x00000000. A change test
    // using == would miss the second store and leave the old sign on disk.
    store->SetFloat("volume", -0.0f);
    EXPECT_TRUE(store->CommitIfDirty());
    store->SetFloat("volume", 0.0f);  // Equal as numbers, but not the same bits.
    EXPECT_TRUE(store->CommitIfDirty());

    // The backup still holds the entries from before the wipe. The empty main file must therefore
    // count as a good file when reopened; treating no entries as a reason to fall back would bring
    // the deleted ones back.
    store->DeleteAll();
    EXPECT_TRUE(store->CommitIfDirty());
    store.reset();
    EXPECT_TRUE(Reopened(m_folder).empty());
    EXPECT_TRUE(Log::Captured().empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, OpeningCreatesAMissingFolderAndEachCommitKeepsThePreviousFileAsBackup) {
    // Two levels are missing, so creating just the last one would not be enough.
    const fs::path nested = m_folder / "deeper" / "still";
    {
        PreferenceStore store(nested);
        EXPECT_TRUE(fs::is_directory(nested));
        EXPECT_TRUE(store.Entries().empty());
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save()) << AllLines();
        // The first commit has no earlier file to keep, so no backup appears until the second.
        EXPECT_EQ(Listing(nested), (std::vector<std::string>{"prefs.json"}));

        const std::string first = ReadBytes(store.MainPath());
        store.SetInt("a", 2);
        ASSERT_TRUE(store.Save()) << AllLines();
        EXPECT_EQ(Listing(nested), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
        // The backup is the previous main file byte for byte, not a fresh serialisation of the old
        // entries.
        EXPECT_EQ(ReadBytes(store.BackupPath()), first);
    }
    EXPECT_EQ(Reopened(nested).at("a"), PreferenceValue(2));
    EXPECT_TRUE(Log::Captured().empty()) << AllLines();
}

TEST_F(PreferenceStoreTest, CommitFailsWhenTheFolderCannotBeMade) {
    // A regular file sits where the folder should be, so creating the folder fails without relying
    // on permissions, which would not stop a privileged user.
    WriteBytes(m_temp.Path() / "file", "x");
    PreferenceStore store(m_temp.Path() / "file");
    EXPECT_TRUE(Logged(LogLevel::Warning, "folder '" + (m_temp.Path() / "file").string() +
                                              "' cannot be used (creating the folder"))
        << AllLines();
    EXPECT_TRUE(store.Save()) << "with nothing to save nothing fails";
    // An unusable folder is a warning at opening and the store still works in memory. It becomes
    // an error once there is something to lose, and the failed entry stays dirty for a later try.
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(Logged(LogLevel::Error, "creating the folder")) << AllLines();
    EXPECT_EQ(ReadBytes(m_temp.Path() / "file"), "x");
}

TEST_F(PreferenceStoreTest, ADamagedMainFileIsSetAsideReportedAndTheBackupLoads) {
    const TwoCommits good = CommitTwice(m_folder);
    std::string wrongChecksum = good.main;
    // Replaces the nine characters "value":2 with nine others. The result is still valid JSON with
    // a value of the right type, so the checksum has to catch it.
    wrongChecksum.replace(wrongChecksum.find("\"value\":2"), 9, "\"value\":3");
    std::string wrongKind = good.main;
    // Turns the number into a string. The expected reason names the entry's value and not the
    // checksum, so the message points to the exact place that is wrong.
    wrongKind.replace(wrongKind.find("\"value\":2"), 9, "\"value\":\"2\"");
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    // Each reason is the text expected after "is damaged (". The garbage case gives its length,
    // 11, because its first byte is zero and would otherwise end the string at once.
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

        {
            PreferenceStore store(m_folder);
            EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst));
            // The damaged bytes are kept unchanged under a new name. Moving them is also why no
            // main file exists until the next commit.
            EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), c.bytes);
            EXPECT_FALSE(fs::exists(store.MainPath()));
            EXPECT_TRUE(
                Logged(LogLevel::Warning, "'" + store.MainPath().string() + "' is damaged (" + c.reason))
                << AllLines();
            EXPECT_TRUE(Logged(LogLevel::Warning, "loaded preferences from the backup")) << AllLines();

            // The next frame writes the main file again from what was recovered.
            EXPECT_TRUE(store.CommitIfDirty());
        }
        EXPECT_TRUE(PreferenceFile::SameEntries(Reopened(m_folder), kFirst));
        // Frees the name for the next case. If it stayed, the next damaged file would be set aside
        // under the number 2 and the check for damaged-1 would look at old bytes.
        fs::remove(m_folder / "prefs.json.damaged-1");
    }
}

TEST_F(PreferenceStoreTest, AMainFileTornAtAnyByteLoadsTheLastGoodCommit) {
    const TwoCommits good = CommitTwice(m_folder);
    // Covers lengths from 0 up to one byte short of the whole file. For a file of 100 bytes that
    // is 0 to 99, where 99 lacks just the last byte.
    for (std::size_t length = 0; length < good.main.size(); ++length) {
        SCOPED_TRACE("main file cut to " + std::to_string(length) + " bytes");
        Log::ClearCaptured();
        // Starts each length from an empty folder, so the file set aside in the last round cannot
        // satisfy this round's check or push the new one to another number.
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
            // This holds for length 0 too: an empty main file is damaged, not missing, and is set
            // aside like the others.
            ASSERT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), torn);
            ASSERT_TRUE(Logged(LogLevel::Warning, store.MainPath().string())) << AllLines();
        }
    }
}

TEST_F(PreferenceStoreTest, WithBothFilesDamagedItStartsEmptyAndSaysSo) {
    fs::create_directories(m_folder);
    WriteBytes(m_folder / "prefs.json", "{garbage");
    WriteBytes(m_folder / "prefs.json.bak", "also garbage");
    // Takes the first number in advance. The store must pick the next free one, since a rename
    // onto an existing name would replace the older file.
    WriteBytes(m_folder / "prefs.json.damaged-1", "an older damaged file");

    PreferenceStore store(m_folder);
    EXPECT_TRUE(store.Entries().empty());
    // The numbers are counted separately for each file name: the main file gets 2 because 1 is
    // taken, while the backup starts at 1. Neither original name is left.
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
    // Opening reads the backup where it lies and writes nothing; the main file does not come back
    // until a commit.
    EXPECT_EQ(Listing(m_folder), (std::vector<std::string>{"prefs.json.bak"}));
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8IsRefusedWithAnError) {
    PreferenceStore store(m_folder);
    store.SetInt("bad\xFFkey", 1);
    // These two bytes are an overlong encoding of the zero character. The pattern looks like a
    // two-byte sequence, but UTF-8 forbids it, so checking lead and continuation bytes alone would
    // let it through.
    store.SetString("key", std::string("\xC0\x80", 2));
    // A refused call changes nothing: no entry is added and the store does not become dirty, so
    // bad text cannot reach the file.
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(store.IsDirty());
    // The bad byte appears in the log as EF BF BD, the UTF-8 replacement character, which keeps
    // the log line itself valid UTF-8.
    EXPECT_TRUE(Logged(LogLevel::Error, "Preference key \"bad\xEF\xBF\xBDkey\" not stored")) << AllLines();
    EXPECT_TRUE(Logged(LogLevel::Error, "Preference \"key\" not stored")) << AllLines();
}

TEST_F(PreferenceStoreTest, DefaultFolderFollowsTheDataHomeConvention) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    // Copies the values before they are changed. The pointer from getenv may no longer be valid
    // after setenv, and nullopt remembers that a variable was unset and not empty.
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
    // An absolute XDG_DATA_HOME wins. Unset, relative and empty values are all passed over in
    // favour of .local/share under HOME, and with neither variable set the result is a path
    // relative to the working directory.
    const Case cases[] = {
        {"/data", "/home/p", "/data/gatewatch"},
        {nullptr, "/home/p", "/home/p/.local/share/gatewatch"},
        {"relative/data", "/home/p", "/home/p/.local/share/gatewatch"},
        {"", "/home/p", "/home/p/.local/share/gatewatch"},
        {nullptr, nullptr, "gatewatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // A null pointer removes the variable while an empty string sets it to empty, so the two
        // cases stay distinct. The final 1 lets setenv overwrite an existing value.
        c.dataHome ? ::setenv("XDG_DATA_HOME", c.dataHome, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(PreferenceStore::DefaultFolder(), c.expected);
    }
    // The environment belongs to the whole process, so later tests would see the changes. The
    // checks above use EXPECT, which does not leave the function, so a mismatch still reaches this
    // line.
    for (const Saved& s : saved) s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);
}

// ---- Faults injected into the file system ----

using PreferenceStoreFaultTest = PreferenceStoreTest;

// Names in the folder other than the main file and the backup.
std::vector<std::string> Strays(const fs::path& folder) {
    std::vector<std::string> strays;
    for (const std::string& name : Listing(folder)) {
        if (name != "prefs.json" && name != "prefs.json.bak") strays.push_back(name);
    }
    return strays;
}

// Learns the steps of a good commit first, then repeats that commit once per step with just that
// step failing. A step added to the commit is then covered by the loop once the expected list
// names it.
TEST_F(PreferenceStoreFaultTest, FailingAnyCommitStepKeepsTheLastCommitAndTheNextFrameRetries) {
    // Count the steps of one good commit over an existing file.
    (void)CommitTwice(m_folder);
    std::size_t steps = 0;
    {
        PreferenceStore store = FaultyStore();
        // Drops the operations recorded while the store was opening, so that the list holds the
        // commit alone.
        m_faults->Forget();
        store.SetInt("a", 3);
        ASSERT_TRUE(store.Save());
        steps = m_faults->performed.size();
    }
    // The new file is complete and on the device before it replaces the old one; the old one gets its
    // second name as the backup before that; the renames are synced before the commit counts.
    ASSERT_EQ(m_faults->performed, (std::vector<std::string>{"mkdir", "open", "write", "sync", "close",
                                                             "link", "rename", "rename", "syncdir"}));

    for (std::size_t failing = 1; failing <= steps; ++failing) {
        fs::remove_all(m_folder);
        const TwoCommits good = CommitTwice(m_folder);
        Log::ClearCaptured();
        PreferenceStore store = FaultyStore();
        std::size_t seen = 0;
        // Installed after the store is open, so counting starts with the commit. With failing at
        // 4, mkdir, open and write pass and sync fails. The count then moves past 4, so later
        // operations go through, including any cleanup.
        m_faults->fail = [&seen, failing](const std::string&, const fs::path&) { return ++seen == failing; };
        store.SetInt("a", 3);
        // What the file should hold once the commit succeeds, taken from memory before Save is
        // tried.
        const PreferenceEntries third = store.Entries();

        const bool committed = store.Save();
        const std::string step = m_faults->failed;
        SCOPED_TRACE("failing step " + std::to_string(failing) + ": " + step);
        // Checked before Heal and before the retry, so it is the failed commit itself that must
        // remove its temporary names.
        EXPECT_EQ(Strays(m_folder), std::vector<std::string>{}) << "a failed commit leaves nothing behind";
        Heal();
        if (step == "link") {
            // Where hard links are not to be had the backup is written as a copy instead.
            EXPECT_TRUE(committed) << AllLines();
            // The fallback must give the same result as the link: the backup holds the main file
            // as it was before this commit.
            EXPECT_EQ(ReadBytes(m_folder / "prefs.json.bak"), good.main);
            EXPECT_TRUE(FileHolds(m_folder / "prefs.json", third));
            continue;
        }
        EXPECT_FALSE(committed);
        EXPECT_TRUE(store.IsDirty());
        EXPECT_EQ(LinesAt(LogLevel::Error).size(), 1u) << AllLines();
        EXPECT_TRUE(Logged(LogLevel::Error, "Could not save preferences")) << AllLines();

        // The main file is the last good commit, except that a failed folder sync comes after the new
        // file is in place: the commit was not claimed, but the new entries are there.
        const PreferenceEntries& expected = step == "syncdir" ? third : kSecond;
        EXPECT_TRUE(FileHolds(m_folder / "prefs.json", expected));

        // The next frame's commit goes through.
        EXPECT_TRUE(store.CommitIfDirty());
        // The retry needs no new Set call. The failed commit left the store dirty, even in the
        // syncdir case where the new file was already in place.
        EXPECT_FALSE(store.IsDirty());
        EXPECT_TRUE(FileHolds(m_folder / "prefs.json", third));
        EXPECT_TRUE(Logged(LogLevel::Info, "again after earlier failures")) << AllLines();
        EXPECT_EQ(Strays(m_folder), std::vector<std::string>{});
    }
}

TEST_F(PreferenceStoreFaultTest, TheMainFileIsInPlaceAndWholeAtEveryStepOfACommit) {
    // Before each step the folder is looked at as a crash at that moment would leave it: the main file
    // must be there and hold the old entries or the new ones, with no help from the backup.
    (void)CommitTwice(m_folder);
    PreferenceStore store = FaultyStore();
    store.SetInt("a", 3);
    const PreferenceEntries third = store.Entries();
    std::vector<std::string> broken;
    // Runs ahead of each operation and collects the names of bad moments instead of stopping, so a
    // failure lists all the steps concerned.
    m_faults->before = [&](const std::string& operation) {
        const fs::path main = m_folder / "prefs.json";
        if (!FileHolds(main, kSecond) && !FileHolds(main, third)) broken.push_back(operation);
    };
    m_faults->Forget();
    ASSERT_TRUE(store.Save()) << AllLines();
    EXPECT_EQ(broken, std::vector<std::string>{}) << "steps before which the main file was missing or torn";
    // Guards against an empty pass: if the commit skipped the faulty file system, the hook would
    // not run and the list of broken steps would be empty for the wrong reason.
    EXPECT_GE(m_faults->performed.size(), 8u);
    EXPECT_TRUE(FileHolds(m_folder / "prefs.json", third));
    EXPECT_TRUE(FileHolds(m_folder / "prefs.json.bak", kSecond));
}

TEST_F(PreferenceStoreFaultTest, EveryCommitWritesItsNewFileUnderANameOfItsOwn) {
    PreferenceStore store = FaultyStore();
    std::vector<fs::path> created;
    for (int round = 1; round <= 3; ++round) {
        m_faults->Forget();
        store.SetInt("a", round);
        ASSERT_TRUE(store.Save()) << AllLines();
        // The two lists run in parallel: paths[i] is the file that performed[i] acted on. An open
        // in a commit is the creation of its new file.
        for (std::size_t i = 0; i < m_faults->performed.size(); ++i)
            if (m_faults->performed[i] == "open") created.push_back(m_faults->paths[i]);
    }
    ASSERT_EQ(created.size(), 3u);
    EXPECT_NE(created[0], created[1]);
    EXPECT_NE(created[1], created[2]);
    EXPECT_NE(created[0], created[2]);
    for (const fs::path& path : created) {
        // The new file has to be in the same folder as the main file, because a rename cannot move
        // a file to another file system and must replace the old one in a single step.
        EXPECT_EQ(path.parent_path(), m_folder);
        EXPECT_NE(path.filename(), "prefs.json.tmp") << "the one shared name of old";
    }
}

TEST_F(PreferenceStoreFaultTest, ADiskFullHalfWayIsReportedAndLosesNothing) {
    const TwoCommits good = CommitTwice(m_folder);
    PreferenceStore store = FaultyStore();
    // Fails each write, not just the first, so trying again within the same commit cannot hide the
    // error.
    m_faults->fail = [](const std::string& operation, const fs::path&) { return operation == "write"; };
    store.SetString("name", std::string(100000, 'z'));

    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Logged(LogLevel::Error, "writing the new copy of '" + store.MainPath().string() + "' failed"))
        << AllLines();
    EXPECT_TRUE(Logged(LogLevel::Error, std::string("' failed: ") + kDiskFull)) << AllLines();
    // The new text goes to a separate file, and the failure comes before the link and rename
    // steps, so both earlier files keep their bytes.
    EXPECT_EQ(ReadBytes(store.MainPath()), good.main);
    EXPECT_EQ(ReadBytes(store.BackupPath()), good.backup);
    EXPECT_EQ(Strays(m_folder), std::vector<std::string>{});
}

TEST_F(PreferenceStoreFaultTest, ShortWritesAreCompletedNotMistakenForFailures) {
    // Caps what one write accepts at 7 bytes. The text alone has 34 characters and needs at least
    // five writes, so the store must continue from where the last one stopped.
    m_faults->maxWrite = 7;
    {
        PreferenceStore store = FaultyStore();
        store.SetString("name", "a text longer than one short write");
        EXPECT_TRUE(store.Save()) << AllLines();
    }
    EXPECT_EQ(Reopened(m_folder).at("name"),
              PreferenceValue(std::optional<std::string>("a text longer than one short write")));
}

TEST_F(PreferenceStoreFaultTest, AFailureRepeatedEveryFrameIsLoggedOnce) {
    {
        PreferenceStore store = FaultyStore();
        m_faults->fail = [](const std::string& operation, const fs::path&) { return operation == "sync"; };
        store.SetInt("a", 1);
        for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.CommitIfDirty());
        // Five failed frames give one error line. Without this a lasting fault would fill the log
        // at frame rate.
        EXPECT_EQ(LinesAt(LogLevel::Error).size(), 1u) << AllLines();
        EXPECT_TRUE(
            Logged(LogLevel::Error, "syncing the new copy of '" + store.MainPath().string() + "' failed"))
            << AllLines();
        // The sync comes before the rename that puts the new file in place, so a first commit that
        // fails there leaves no main file.
        EXPECT_FALSE(fs::exists(store.MainPath()));

        Heal();
        EXPECT_TRUE(store.CommitIfDirty());
    }
    EXPECT_EQ(Reopened(m_folder).at("a"), PreferenceValue(1));
}

TEST_F(PreferenceStoreFaultTest, AnUnreadableMainFileIsSetAsideUntouchedAndTheBackupLoads) {
    const TwoCommits good = CommitTwice(m_folder);
    // Matches the exact file name, so reading prefs.json.bak still works and the store has
    // something to fall back on.
    m_faults->fail = [](const std::string& operation, const fs::path& path) {
        return operation == "read" && path.filename() == "prefs.json";
    };
    PreferenceStore store = FaultyStore();
    EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst));
    EXPECT_TRUE(Logged(LogLevel::Warning, std::string("could not be read: ") + kIoError)) << AllLines();
    // Setting aside works without reading the content, so a file the store could not read is still
    // kept whole for later rescue.
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), good.main);
}

TEST_F(PreferenceStoreFaultTest, ADamagedFileThatCannotBeSetAsideIsNeverReplaced) {
    const TwoCommits good = CommitTwice(m_folder);
    WriteBytes(m_folder / "prefs.json", "torn{");
    // For a rename the hook sees the destination. Just the renames to a damaged name fail, while
    // those of a normal commit would pass, so the refusal to save below is the store's own
    // decision.
    m_faults->fail = [](const std::string& operation, const fs::path& to) {
        return operation == "rename" && to.filename().string().find("damaged") != std::string::npos;
    };
    PreferenceStore store = FaultyStore();
    EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst));
    EXPECT_TRUE(Logged(LogLevel::Error, "could not be set aside")) << AllLines();

    // Saving would make the damaged file the backup and write over it, so it refuses until the file is
    // aside.
    store.SetInt("a", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Logged(LogLevel::Error, "saving would replace it")) << AllLines();
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json"), "torn{");
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.bak"), good.backup);

    Heal();
    // The entry is still dirty, so this call first sets the damaged file aside and then writes the
    // new one.
    EXPECT_TRUE(store.CommitIfDirty());
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.damaged-1"), "torn{");
    // With the damaged file moved away there was no main file to keep, so the commit left the good
    // backup as it was.
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json.bak"), good.backup);
    EXPECT_EQ(FileEntries(m_folder / "prefs.json").value().at("a"), PreferenceValue(5));
}

}  // namespace
}  // namespace engine::testing
