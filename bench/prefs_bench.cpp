// The preference store as the game uses it: opening the player's folder at start-up (reading and checking
// prefs.json) and the end-of-frame commit after a level result changed one entry. The store sizes run from
// a few levels' results to far more entries than any player will have, so that a cost growing faster than
// the file shows. Build with engine_prefs, benchmark::benchmark and benchmark_main.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "gatewatch-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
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

// Entries shaped like the game's: per level and mode a finished flag and a star count, plus value-store
// entries of each type.
void Fill(engine::PreferenceStore& store, int entries) {
    for (int i = 0; store.Entries().size() < static_cast<std::size_t>(entries); ++i) {
        store.SetInt("isFinished" + std::to_string(i) + "NORMAL", 1);
        store.SetInt("startsCount" + std::to_string(i) + "NORMAL", i % 4);
        store.SetFloat("GlobalSettings_Volume" + std::to_string(i), 0.75f);
        store.SetString("GlobalSettings_Label" + std::to_string(i), "text " + std::to_string(i));
    }
}

// Start-up: a store opened on a folder whose prefs.json holds `entries` entries.
void BM_OpenStore(benchmark::State& state) {
    TempFolder folder;
    {
        engine::PreferenceStore store(folder.Path());
        Fill(store, static_cast<int>(state.range(0)));
        if (!store.Save()) state.SkipWithError("could not write the store");
    }
    for (auto _ : state) {
        engine::PreferenceStore store(folder.Path());
        benchmark::DoNotOptimize(store.Entries().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenStore)->RangeMultiplier(4)->Range(64, 16384)->Unit(benchmark::kMicrosecond);

// The reading half of start-up alone: the bytes of a prefs.json with `entries` entries checked and turned
// into entries, with no file system in the way.
void BM_ParseFile(benchmark::State& state) {
    TempFolder folder;
    std::string bytes;
    {
        engine::PreferenceStore store(folder.Path());
        Fill(store, static_cast<int>(state.range(0)));
        bytes = engine::PreferenceFile::Serialise(store.Entries());
    }
    for (auto _ : state) {
        const engine::PreferenceParseResult parsed = engine::PreferenceFile::Parse(bytes);
        if (!parsed) state.SkipWithError(parsed.error.c_str());
        benchmark::DoNotOptimize(parsed.entries->size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseFile)->RangeMultiplier(4)->Range(64, 16384)->Unit(benchmark::kMicrosecond);

// The end of a frame in which one level result changed: one entry set, then the frame's commit.
void BM_CommitOneChange(benchmark::State& state) {
    TempFolder folder;
    engine::PreferenceStore store(folder.Path());
    Fill(store, static_cast<int>(state.range(0)));
    if (!store.Save()) state.SkipWithError("could not write the store");
    std::int32_t stars = 0;
    for (auto _ : state) {
        store.SetInt("startsCount0NORMAL", ++stars % 4 + 4);
        if (!store.CommitIfDirty()) state.SkipWithError("the commit failed");
    }
}
BENCHMARK(BM_CommitOneChange)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
