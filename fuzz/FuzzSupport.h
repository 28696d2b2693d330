#pragma once

// What every fuzz target may use: a quiet log read back per input, a scratch folder of the process's
// own, the choice of the file a mutated seed came from, and replays that explain themselves.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

/// The start of every input: the log is kept in memory (content and hooks log a lot, and the fuzzer's
/// own output must stay readable) and emptied, and input state from the last run is cleared.
void BeginInput();

/// Whether the log holds an error or warning line whose message contains `fragment`.
[[nodiscard]] bool Logged(std::string_view fragment);

/// With GW_FUZZ_VERBOSE set in the environment, writes `line` to stderr; for reading what one input
/// does when it is replayed (`GW_FUZZ_VERBOSE=1 build/fuzz/fuzz/content_fuzz crash-...`).
void Explain(std::string_view line);
/// With GW_FUZZ_VERBOSE set, writes the warnings and errors logged for this input to stderr.
void ExplainLog();

/// An empty folder of this process's own (in memory when /dev/shm is there, so that the preference
/// store's syncs cost nothing). The same name gives the same folder, emptied again.
[[nodiscard]] std::filesystem::path FreshFolder(std::string_view name);

/// Of `candidates` (paths with their texts), the path whose text begins and ends most like `bytes` (the
/// longest common beginning and end together: a mutated seed finds the file it came from); the first
/// such path on a tie, "" for no candidates.
[[nodiscard]] std::string ClosestFile(std::string_view bytes,
                                      const std::map<std::string, std::string, std::less<>>& candidates);

}  // namespace fuzz
