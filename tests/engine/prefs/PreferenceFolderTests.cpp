// The preference folder against what players and other programs do to it: a second copy of the game,
// a kill in the middle of a commit, things at the file's name that are not files, a read-only folder,
// links planted where the store writes, entries read as the wrong type.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/prefs/StoreKit.h"

namespace engine::testing {
namespace {

using namespace std::chrono_literals;

using PreferenceFolderTest = PreferenceStoreTest;

// Runs `body` in a forked child and returns its exit code, or 128 + the signal that ended it.
int InChild(const std::function<int()>& body) {
    // The child gets a copy of the test's memory, so whatever body changes there is lost. Only the
    // exit code comes back.
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
            // An exception must not climb out of the child into the test runner's copy, so it
            // becomes code 101. The child then leaves by _exit, which runs no destructors and no
            // exit handlers.
            code = 101;
        }
        ::_exit(code);
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; then the wait is simply
    // repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The message a second store on the folder is refused with, or "" when it was not refused.
std::string RefusalOf(const fs::path& folder) {
    try {
        // A store that is not refused is destroyed at the end of the try block, so asking does not
        // keep the folder. Exceptions of other types pass through to the test.
        PreferenceStore second(folder);
    } catch (const PreferencesInUse& refused) {
        return refused.what();
    }
    return "";
}

// ---- One copy of the game per folder ----

TEST_F(PreferenceFolderTest, ASecondCopyIsRefusedNamingTheFolderAndTheFirstKeepsTheWin) {
    // The first copy starts on a folder holding a win.
    {
        // Closed at the end of its block, as the next store on this folder would otherwise be
        // refused.
        PreferenceStore earlier(m_folder);
        earlier.SetInt("isFinished1NORMAL", 1);
        ASSERT_TRUE(earlier.Save());
    }
    const std::string saved = ReadBytes(m_folder / "prefs.json");
    // Held in an optional so that the test can close it halfway through with reset().
    std::optional<PreferenceStore> first(m_folder);

    // A second copy on the same folder is refused before it reads or writes anything.
    const std::string refusal = RefusalOf(m_folder);
    // Both stores live in one process, so the hold on the folder must also work between two
    // openers in the same process.
    EXPECT_NE(refusal.find("'" + m_folder.string() + "' is in use by another copy of the game"),
              std::string::npos)
        << refusal;
    // The refused store left no lock file and no temporary file behind.
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json"), saved);

    // The first copy wins a level and quits; the folder is free again and holds both results.
    first->SetInt("isFinished2NORMAL", 1);
    EXPECT_TRUE(first->Save());
    // Destroying the store is what frees the folder; the reopening below depends on it.
    first.reset();
    const PreferenceEntries both = Reopened(m_folder);
    EXPECT_EQ(both.at("isFinished1NORMAL"), PreferenceValue(1));
    EXPECT_EQ(both.at("isFinished2NORMAL"), PreferenceValue(1));
    EXPECT_EQ(RefusalOf(m_folder), "") << "a closed store holds nothing";
}

TEST_F(PreferenceFolderTest, ASecondProcessIsRefusedWhileTheFirstHasTheFolder) {
    PreferenceStore first(m_folder);
    first.SetInt("stars", 3);
    ASSERT_TRUE(first.Save());
    const std::string saved = ReadBytes(m_folder / "prefs.json");

    // Exit code 2 for "refused naming the folder", as the game exits when it is.
    const int code = InChild([&] {
        // The child also holds a forked copy of `first`. As it leaves by _exit, that copy is never
        // destroyed and cannot save or release anything.
        const std::string refusal = RefusalOf(m_folder);
        return refusal.find(m_folder.string()) != std::string::npos ? 2 : 0;
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json"), saved);
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceFolderTest, AStoreThatChangedNothingNeverWritesAtSaveOrAtQuit) {
    {
        PreferenceStore earlier(m_folder);
        earlier.SetInt("stars", 1);
        ASSERT_TRUE(earlier.Save());
    }
    {
        PreferenceStore store = FaultyStore();
        // Something that did not ask for the folder (an older build, a player's editor) saves a win
        // after this store loaded; this store has changed nothing.
        PreferenceEntries win = {{"stars", 3}};
        // Written behind the store's back, so any write by the store would put 1 back in place of
        // 3.
        WriteBytes(m_folder / "prefs.json", PreferenceFile::Serialise(win));
        // Drops what opening the store recorded; the list checked below then holds only what the
        // two calls did.
        m_faults->Forget();
        EXPECT_TRUE(store.Save());
        // With nothing to write the two calls answer differently: Save reports success, while
        // CommitIfDirty reports that it committed nothing.
        EXPECT_FALSE(store.CommitIfDirty());
        EXPECT_EQ(m_faults->performed, std::vector<std::string>{}) << "nothing to save touches nothing";
    }
    // Checked after the block so that the store's destructor, the quit, is covered as well.
    EXPECT_TRUE(FileHolds(m_folder / "prefs.json", {{"stars", 3}}));
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceFolderTest, AFolderThatCannotBeLockedIsStillUsedAndSaysSo) {
    // The hook is asked before an operation and makes it fail by returning true; here that is
    // locking alone, so reading and writing still work.
    m_faults->fail = [](const std::string& operation, const fs::path&) { return operation == "lock"; };
    {
        PreferenceStore store = FaultyStore();
        EXPECT_TRUE(
            Logged(LogLevel::Warning, "'" + m_folder.string() + "' could not be locked (No locks available)"))
            << AllLines();
        store.SetInt("a", 1);
        EXPECT_TRUE(store.Save()) << AllLines();
    }
    EXPECT_EQ(Reopened(m_folder).at("a"), PreferenceValue(1));
}

TEST_F(PreferenceFolderTest, AFolderMadeOnlyAfterStartUpIsNotSavedOverWhenAnotherCopySavedFirst) {
    struct Case {
        const char* name;
        bool otherCopySaves;
    };
    // The same late start twice. The only difference is whether somebody saved before the first
    // commit, which decides whether that commit may go ahead.
    for (const Case c : {Case{"nobody else came", false}, Case{"another copy saved meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_folder);
        Log::ClearCaptured();
        // The folder cannot be made when this copy starts (a data folder not mounted yet, say).
        m_faults->fail = [](const std::string& operation, const fs::path&) { return operation == "mkdir"; };
        // Starts without a folder, so it has loaded nothing and holds no lock on anything.
        PreferenceStore late = FaultyStore();
        EXPECT_TRUE(Logged(LogLevel::Warning, "nothing can be saved until it can")) << AllLines();
        Heal();
        if (c.otherCopySaves) {
            // This copy is closed again at the end of its block, so the folder is free when `late`
            // saves. The refusal therefore cannot come from the lock; it comes from finding
            // preferences that `late` never loaded.
            PreferenceStore other(m_folder);
            other.SetInt("stars", 3);
            ASSERT_TRUE(other.Save());
        }
        late.SetInt("stars", 1);
        if (c.otherCopySaves) {
            // Saving here would replace the other copy's 3 stars with 1.
            EXPECT_FALSE(late.Save());
            EXPECT_TRUE(Logged(LogLevel::Error, "another copy of the game saved preferences in"))
                << AllLines();
            EXPECT_TRUE(FileHolds(m_folder / "prefs.json", {{"stars", 3}}));
        } else {
            EXPECT_TRUE(late.Save()) << AllLines();
            EXPECT_TRUE(FileHolds(m_folder / "prefs.json", {{"stars", 1}}));
            // `late` is still open, so this shows that its first successful commit also locked the
            // folder.
            EXPECT_NE(RefusalOf(m_folder), "") << "the first commit took the folder";
        }
    }
}

// ---- Crashes ----

TEST_F(PreferenceFolderTest, KillingTheGameMidCommitNeverLeavesItWithoutTheMainFile) {
    {
        PreferenceStore seed(m_folder);
        seed.SetInt("count", 0);
        seed.SetString("name", "Ada");
        ASSERT_TRUE(seed.Save());
    }
    // The seed fixes the delays, though where a kill lands still depends on scheduling.
    std::mt19937 random(7u);
    // The largest count found on disk so far; from round to round it may stay equal but may not
    // fall.
    std::int32_t highest = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A game committing as fast as it can, one changed entry per frame.
            PreferenceStore store(m_folder);
            // Goes on from the count on disk, so the numbers keep rising across rounds. The loop
            // has no end of its own: the child stops by the kill, or with code 3 if a commit
            // fails.
            for (std::int32_t i = store.GetInt("count") + 1;; ++i) {
                store.SetInt("count", i);
                if (!store.CommitIfDirty()) ::_exit(3);
            }
        }
        // From 0 to 3999 microseconds, so the kill can land before the store is open, between
        // commits or inside one.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Catches a child that left by itself, such as with code 3, which would make the round
        // prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the committing child ended by itself: " << status;

        // The main file is there and whole, without falling back to the backup.
        const auto onDisk = FileEntries(m_folder / "prefs.json");
        // Reads the main file directly. A store would fall back to the backup and hide a missing
        // or torn main file.
        ASSERT_TRUE(onDisk.has_value()) << "no whole main file after the kill";
        const std::int32_t count = std::get<std::int32_t>(onDisk->at("count"));
        ASSERT_GE(count, highest) << "a kill lost an earlier commit";
        highest = count;
        // Must come before the next store opens, so that the empty log checked below speaks for
        // that store alone.
        Log::ClearCaptured();
        // Opening also shows that the killed child's hold on the folder died with it; otherwise
        // this would throw.
        const PreferenceStore next(m_folder);
        ASSERT_EQ(next.GetInt("count"), count);
        ASSERT_EQ(next.GetString("name"), "Ada");
        ASSERT_TRUE(Log::Captured().empty()) << AllLines();
    }
    // What the kills left half-made was cleared by the stores that opened after them.
    for (const std::string& name : Listing(m_folder))
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.bak") << name;
}

TEST_F(PreferenceFolderTest, WhatAnInterruptedCommitLeftIsRemovedAtTheNextStartAndNothingElse) {
    (void)CommitTwice(m_folder);
    // Three spellings of a temporary name: the plain one, and the one with a process id and a
    // number, for the main file and for the backup.
    for (const char* leftover : {"prefs.json.tmp", "prefs.json.tmp-4242-1", "prefs.json.bak.tmp-4242-2"})
        WriteBytes(m_folder / leftover, "half a commit");
    // Close to the temporary names but not one of them: a file set aside as damaged must survive
    // the clean-up.
    WriteBytes(m_folder / "prefs.json.damaged-1", "evidence");
    WriteBytes(m_folder / "notes.txt", "the player's own");

    const PreferenceStore store(m_folder);
    EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kSecond));
    EXPECT_EQ(Listing(m_folder), (std::vector<std::string>{"notes.txt", "prefs.json", "prefs.json.bak",
                                                           "prefs.json.damaged-1"}));
}

// ---- Things at the file's name that are not a player's file ----

// Opens the FIFO for writing after a while if a reader still waits on it, so that a reader that blocks
// fails its test instead of hanging it.
class FifoUnblocker {
public:
    explicit FifoUnblocker(fs::path fifo)
        : m_thread([this, fifo = std::move(fifo)] {
              std::unique_lock lock(m_mutex);
              // Waits at most 5 seconds. The predicate is checked before sleeping, so a flag set
              // before the thread got here is not missed.
              if (m_done.wait_for(lock, 5s, [this] { return m_finished; })) return;
              // Without O_NONBLOCK this open would itself hang if nobody reads; with it, the open
              // fails at once. When a reader is waiting, the open lets it continue and the close
              // gives it end of file.
              const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    // The thread holds `this`, so a copy or a move would leave it using the wrong object.
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;
    ~FifoUnblocker() {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock, so it cannot slip in between the thread's check of the flag and
            // its going to sleep, where the notification would be lost.
            m_finished = true;
        }
        m_done.notify_one();
        // The thread uses the members below, so it must have ended before they are destroyed.
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last because members are built in order: the thread starts at once and needs the
    // mutex, the condition and the flag to exist.
    std::thread m_thread;
};

struct Unusable {
    const char* name;
    // Puts the thing at the given path, which must be free.
    std::function<void(const fs::path&)> make;
    // The text expected between the brackets of the warning, so it must match the store's wording
    // exactly.
    std::string reason;
    // Tells whether the thing itself now lies at the path, which shows that it was renamed and not
    // copied, emptied or replaced.
    std::function<bool(const fs::path&)> stillThere;
};

std::vector<Unusable> UnusableThings() {
    const std::string cap = std::to_string(PreferenceStore::kMaxFileBytes);
    return {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "a FIFO, not a regular file", [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "a character device, not a regular file",
         [](const fs::path& p) { return fs::read_symlink(p) == "/dev/zero"; }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a regular file",
         [](const fs::path& p) { return fs::is_directory(p); }},
        {"a 3 GB file (sparse: it takes no room)",
         [](const fs::path& p) {
             WriteBytes(p, "{");
             // Extends the one-byte file to 3 << 30 = 3221225472 bytes, the number in the reason
             // below. A store that read it before looking at its size would need that much memory.
             fs::resize_file(p, std::uintmax_t{3} << 30);
         },
         "3221225472 bytes, over the limit of " + cap + " bytes",
         [](const fs::path& p) { return fs::file_size(p) == std::uintmax_t{3} << 30; }},
        {"one byte over the limit",
         [](const fs::path& p) { WriteBytes(p, std::string(PreferenceStore::kMaxFileBytes + 1, ' ')); },
         std::to_string(PreferenceStore::kMaxFileBytes + 1) + " bytes, over the limit of " + cap + " bytes",
         [](const fs::path& p) { return fs::file_size(p) == PreferenceStore::kMaxFileBytes + 1; }},
    };
}

TEST_F(PreferenceFolderTest, AMainFileThatIsNotARegularFileOfSaneSizeIsSetAsideUnreadAndTheBackupLoads) {
    for (const Unusable& thing : UnusableThings()) {
        SCOPED_TRACE(thing.name);
        fs::remove_all(m_folder);
        (void)CommitTwice(m_folder);
        // The main file has to go before the thing can take its name; the backup from the second
        // commit stays.
        fs::remove(m_folder / "prefs.json");
        thing.make(m_folder / "prefs.json");
        Log::ClearCaptured();
        {
            // Made before the store, since the store's constructor is where a blocking read would
            // hang.
            const FifoUnblocker unblocker(m_folder / "prefs.json");
            PreferenceStore store(m_folder);
            // The backup is one commit behind the main file, so the first entries come back, not
            // the second.
            EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kFirst));
            EXPECT_TRUE(Logged(LogLevel::Warning, "Preference file '" + (m_folder / "prefs.json").string() +
                                                      "' cannot be used (" + thing.reason +
                                                      "); set aside as 'prefs.json.damaged-1'"))
                << AllLines();
            // No entry was set, yet there is something to commit: loading from the backup leaves
            // the store dirty, so the missing main file gets written again.
            EXPECT_TRUE(store.CommitIfDirty()) << AllLines();
        }
        EXPECT_TRUE(thing.stillThere(m_folder / "prefs.json.damaged-1")) << "set aside as it was";
        EXPECT_TRUE(FileHolds(m_folder / "prefs.json", kFirst));
    }
}

TEST_F(PreferenceFolderTest, ABackupThatIsNotARegularFileOfSaneSizeIsSetAsideAndTheStoreStartsEmpty) {
    for (const Unusable& thing : UnusableThings()) {
        SCOPED_TRACE(thing.name);
        fs::remove_all(m_folder);
        // No commit runs in this test, so the folder must be made by hand. There is no main file
        // either, only the unusable backup.
        fs::create_directories(m_folder);
        thing.make(m_folder / "prefs.json.bak");
        Log::ClearCaptured();
        const FifoUnblocker unblocker(m_folder / "prefs.json.bak");
        const PreferenceStore store(m_folder);
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_TRUE(Logged(LogLevel::Warning, "'" + (m_folder / "prefs.json.bak").string() +
                                                  "' cannot be used (" + thing.reason +
                                                  "); set aside as 'prefs.json.bak.damaged-1'"))
            << AllLines();
        EXPECT_TRUE(Logged(LogLevel::Warning, "starting with empty preferences")) << AllLines();
        // The backup gets a damaged name of its own, numbered apart from the main file's.
        EXPECT_TRUE(thing.stillThere(m_folder / "prefs.json.bak.damaged-1"));
    }
}

TEST_F(PreferenceFolderTest, EntriesTooLargeToLoadAgainAreNotSaved) {
    (void)CommitTwice(m_folder);
    PreferenceStore store(m_folder);
    // Just under the limit saves and loads; a little more would write a file the next start refuses.
    const std::size_t room = PreferenceStore::kMaxFileBytes - 200;
    // The 200 bytes left over hold the frame, the checksum and the other entries. An 'x' needs no
    // escaping, so it costs one byte in the file.
    store.SetString("name", std::string(room, 'x'));
    ASSERT_TRUE(store.Save()) << AllLines();
    const std::string fits = ReadBytes(m_folder / "prefs.json");
    EXPECT_LE(fits.size(), PreferenceStore::kMaxFileBytes);

    // The text alone now fills the limit, so with the frame around it the file must exceed it.
    store.SetString("name", std::string(PreferenceStore::kMaxFileBytes, 'x'));
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Logged(LogLevel::Error, "over the limit of " +
                                            std::to_string(PreferenceStore::kMaxFileBytes) +
                                            " bytes of a preference file"))
        << AllLines();
    // The refusal comes before anything is written: the last good file is byte for byte the same.
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json"), fits);
}

// ---- Where the store writes ----

TEST(PreferenceFileSystem, ANewFileIsNeverMadeThroughALinkOrOverAnExistingFile) {
    TempFolder temp;
    const fs::path victim = temp.Path() / "victim";
    WriteBytes(victim, "the player's own file");
    fs::create_symlink(victim, temp.Path() / "to-victim");
    fs::create_symlink(temp.Path() / "nowhere", temp.Path() / "dangling");
    WriteBytes(temp.Path() / "old", "old bytes");
    const auto files = FileSystem::Posix();
    // A link to a real file, a link to nothing and an ordinary file: three ways for a name to be
    // taken already.
    for (const char* name : {"to-victim", "dangling", "old"}) {
        SCOPED_TRACE(name);
        const OpenedFile opened = files->CreateNew(temp.Path() / name);
        EXPECT_FALSE(opened.file);
        // `exists` sets a taken name apart from other failures, so a caller can tell when another
        // name is worth trying.
        EXPECT_TRUE(opened.exists) << opened.error;
    }
    EXPECT_EQ(ReadBytes(victim), "the player's own file");
    // An open that creates without insisting on a new name would follow the dangling link and make
    // this file.
    EXPECT_FALSE(fs::exists(temp.Path() / "nowhere"));
    EXPECT_EQ(ReadBytes(temp.Path() / "old"), "old bytes");
}

TEST_F(PreferenceFolderTest, LinksPlantedWhereACommitWritesAreNeverFollowed) {
    (void)CommitTwice(m_folder);
    const fs::path victim = m_temp.Path() / "victim";
    WriteBytes(victim, "the player's own file");
    // Opened before the links are planted, because opening a store clears leftover temporary names
    // and would remove them.
    PreferenceStore store(m_folder);
    // The name older builds wrote to, and the first names this process would pick.
    std::vector<std::string> planted = {"prefs.json.tmp"};
    for (int n = 1; n <= 5; ++n) {
        planted.push_back("prefs.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        planted.push_back("prefs.json.bak.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    }
    for (const std::string& name : planted) fs::create_symlink(victim, m_folder / name);

    store.SetInt("a", 3);
    ASSERT_TRUE(store.Save()) << AllLines();
    EXPECT_EQ(ReadBytes(victim), "the player's own file");
    // symlink_status looks at the name itself. A link renamed into place would pass a check that
    // follows links.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_folder / "prefs.json")));
    EXPECT_EQ(FileEntries(m_folder / "prefs.json").value().at("a"), PreferenceValue(3));
    // The backup took the state before this save, so it too was written without going through a
    // planted link.
    EXPECT_TRUE(FileHolds(m_folder / "prefs.json.bak", kSecond));
}

TEST_F(PreferenceFolderTest, ANewFolderIsSyncedIntoItsParentBeforeAnythingCountsAsSaved) {
    // Two levels are missing, the test's folder and this one, so two parents are owed a sync.
    const fs::path nested = m_folder / "deeper";
    m_faults->fail = [](const std::string& operation, const fs::path&) { return operation == "syncdir"; };
    // Shares m_faults with the test, so the hook and the record of operations stay within reach
    // while the store owns its file system.
    PreferenceStore store(nested, std::make_unique<FaultyFileSystem>(m_faults));
    std::vector<fs::path> made;
    std::vector<fs::path> synced;
    // performed and paths run in parallel: the same index gives an operation and the path it was
    // for.
    for (std::size_t i = 0; i < m_faults->performed.size(); ++i) {
        if (m_faults->performed[i] == "mkdir") made.push_back(m_faults->paths[i]);
        if (m_faults->performed[i] == "syncdir") synced.push_back(m_faults->paths[i]);
    }
    // Outermost first, as a folder can only be made inside one that exists.
    EXPECT_EQ(made, (std::vector<fs::path>{m_folder, nested}));
    EXPECT_EQ(synced, (std::vector<fs::path>{m_temp.Path()}))
        << "the first parent's sync failed, so it stopped";

    // Until the parents are synced a commit does not count; once they are, it does.
    store.SetInt("a", 1);
    // A new folder's name is stored in its parent, so after a power cut the whole folder could
    // vanish, saved file included, if the parent was never synced.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Logged(LogLevel::Error, "syncing the folder '" + m_temp.Path().string() + "' failed"))
        << AllLines();
    EXPECT_FALSE(fs::exists(nested / "prefs.json"));
    Heal();
    m_faults->Forget();
    EXPECT_TRUE(store.Save()) << AllLines();
    std::vector<fs::path> syncedLater;
    for (std::size_t i = 0; i < m_faults->performed.size(); ++i)
        if (m_faults->performed[i] == "syncdir") syncedLater.push_back(m_faults->paths[i]);
    // The two owed parents come first, in the order their folders were made; the last sync is for
    // the folder that holds prefs.json itself.
    EXPECT_EQ(syncedLater, (std::vector<fs::path>{m_temp.Path(), m_folder, nested}));
}

// ---- A folder the game may read but not write ----

TEST_F(PreferenceFolderTest, AReadOnlyFolderFailsOnlyACommitThatHasSomethingToSave) {
    const TwoCommits good = CommitTwice(m_folder);
    // Fails the operations that would change an existing folder. Locking is left working, so no
    // warning about it gets into the log.
    m_faults->fail = [](const std::string& operation, const fs::path&) {
        return operation == "open" || operation == "link" || operation == "rename" || operation == "remove";
    };
    PreferenceStore store = FaultyStore();
    EXPECT_TRUE(PreferenceFile::SameEntries(store.Entries(), kSecond));
    EXPECT_TRUE(store.Save()) << "nothing changed, so nothing can fail";
    EXPECT_TRUE(Log::Captured().empty()) << AllLines();

    store.SetInt("a", 3);
    EXPECT_FALSE(store.Save());
    // Creating the new copy is the step that fails, so the old main file has not been touched by
    // then.
    EXPECT_TRUE(Logged(LogLevel::Error, "Could not save preferences: creating the new copy of '" +
                                            store.MainPath().string() + "' failed: Read-only file system"))
        << AllLines();
    EXPECT_EQ(ReadBytes(m_folder / "prefs.json"), good.main);
}

TEST_F(PreferenceFolderTest, AFolderWithoutWritePermissionLoadsAndQuitsCleanly) {
    (void)CommitTwice(m_folder);
    // Read and enter for everyone, write for nobody, the owner included.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Permissions do not bind root, so as root the player is played by "nobody", who may enter the
    // folder but not write in it.
    if (::geteuid() == 0) fs::permissions(m_temp.Path(), fs::perms::others_exec, fs::perm_options::add);
    // Run in a child because giving up root cannot be undone, and the tests that follow need the
    // original user.
    const int code = InChild([&] {
        // The group goes first: once the user id is no longer root, changing the group would be
        // denied.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 90;
        // If the folder can be written after all, the checks below would prove nothing, so the
        // child stops with its own code.
        if (::access(m_folder.c_str(), W_OK) == 0) return 91;
        PreferenceStore store(m_folder);
        if (!PreferenceFile::SameEntries(store.Entries(), kSecond)) return 10;
        if (!store.Save()) return 11;  // Nothing changed, so nothing may fail.
        if (!Log::Captured().empty()) return 12;
        store.SetInt("a", 3);
        if (store.Save()) return 13;
        if (!Logged(LogLevel::Error,
                    "creating the new copy of '" + store.MainPath().string() + "' failed: Permission denied"))
            return 14;
        return 0;
    });
    // Must come before the check for 0, or a system that forbids changing identity would count as
    // a failure.
    if (code == 90) GTEST_SKIP() << "cannot take another user's identity here";
    EXPECT_EQ(code, 0) << "10: wrong entries, 11: a save with nothing to save failed, 12: something was "
                          "logged, 13: a real save claimed success, 14: its error was not logged";
    EXPECT_TRUE(FileHolds(m_folder / "prefs.json", kSecond));
}

// ---- Reading an entry as the wrong type ----

TEST_F(PreferenceFolderTest, ReadingAnEntryAsAnotherTypeGivesTheDefaultAndSaysSoOnce) {
    PreferenceStore store(m_folder);
    // Each key is given a type other than the one it is read as below: text read as int, a float
    // read as int, an int read as text.
    store.SetString("startsCount5NORMAL", "three");
    store.SetFloat("isFinished5NORMAL", 1.0f);
    store.SetInt("GlobalSettings_Label", 7);
    struct Case {
        const char* key;
        // True when the getter returned the default and not a converted value. The float 1.0 read
        // as int must give -1, not 1.
        std::function<bool()> readsTheDefault;
        std::string warning;
    };
    const Case cases[] = {
        {"startsCount5NORMAL", [&] { return store.GetInt("startsCount5NORMAL") == 0; },
         "Preference \"startsCount5NORMAL\" holds a string, not an int; the default is used instead"},
        {"isFinished5NORMAL", [&] { return store.GetInt("isFinished5NORMAL", -1) == -1; },
         "Preference \"isFinished5NORMAL\" holds a float, not an int"},
        {"GlobalSettings_Label", [&] { return store.GetString("GlobalSettings_Label", "d") == "d"; },
         "Preference \"GlobalSettings_Label\" holds an int, not a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.readsTheDefault());
        // Read twice on purpose: the second read must give the default again without another
        // warning, which the count of 3 below confirms.
        EXPECT_TRUE(c.readsTheDefault());
        EXPECT_TRUE(Logged(LogLevel::Warning, c.warning)) << AllLines();
    }
    // Each entry is reported once however often, and as whatever type, it is misread, until it changes.
    EXPECT_EQ(store.GetFloat("startsCount5NORMAL", 2.5f), 2.5f);
    // Still 3: this entry was already reported when it was read as an int, and misreading it as a
    // float is not reported anew.
    EXPECT_EQ(LinesAt(LogLevel::Warning).size(), 3u) << AllLines();
    // Setting the entry again, even to the same type, allows one new report, so the next misread
    // brings the count to 4.
    store.SetString("startsCount5NORMAL", "four");
    EXPECT_EQ(store.GetInt("startsCount5NORMAL"), 0);
    EXPECT_EQ(LinesAt(LogLevel::Warning).size(), 4u) << AllLines();
    // Reading the type an entry holds, or a key that is absent, says nothing.
    EXPECT_EQ(store.GetString("startsCount5NORMAL"), "four");
    EXPECT_EQ(store.GetInt("absent", 4), 4);
    EXPECT_EQ(LinesAt(LogLevel::Warning).size(), 4u) << AllLines();
}

}  // namespace
}  // namespace engine::testing
