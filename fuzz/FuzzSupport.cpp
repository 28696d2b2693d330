/*
 * Gives each fuzz input a clean start and a way to explain its run. BeginInput empties the
 * captured log, so Logged and ExplainLog afterwards see only what came since. Scratch folders
 * share one per-process directory, made on first use and removed at normal exit.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace fuzz {
namespace {

const std::filesystem::path& ProcessFolder() {
    // Never freed, so that it is still there for the clean-up at exit.
    static const std::filesystem::path* folder = [] {
        std::error_code ignored;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ignored) && access(shm.c_str(), W_OK) == 0
                ? shm
                : std::filesystem::temp_directory_path();
        // The process id keeps parallel fuzzers apart; ids get reused, so leftovers under the same
        // name are removed first.
        std::filesystem::path made = base / ("gatewatch-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(made, ignored);
        // This overload throws on failure, which leaves the static uninitialised, and the next
        // call tries again.
        std::filesystem::create_directories(made);
        // Leave nothing behind once the fuzzer exits normally.
        std::atexit([] {
            // atexit takes a plain function pointer, so the lambda captures nothing and asks
            // ProcessFolder again, which is initialised by then.
            std::error_code ignoredToo;
            std::filesystem::remove_all(ProcessFolder(), ignoredToo);
        });
        return new std::filesystem::path(std::move(made));
    }();
    return *folder;
}

}  // namespace

void BeginInput() {
    // The static initialiser starts the capture once per process; later inputs only clear it.
    static const bool captured = [] {
        engine::Log::BeginCapture();
        return true;
    }();
    (void)captured;
    engine::Log::ClearCaptured();
    engine::Input::Reset();
}

bool Logged(std::string_view fragment) {
    for (const engine::LogEntry& line : engine::Log::Captured())
        if (line.level != engine::LogLevel::Info && line.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

void Explain(std::string_view line) {
    // The environment is read once, at the first call.
    static const bool verbose = std::getenv("GW_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::cerr << line << '\n';
}

void ExplainLog() {
    for (const engine::LogEntry& line : engine::Log::Captured())
        if (line.level != engine::LogLevel::Info)
            Explain(std::string("  ") + engine::ToString(line.level) + ": " + line.message +
                    (line.context.empty() ? "" : " [" + line.context + "]"));
}

std::filesystem::path FreshFolder(std::string_view name) {
    const std::filesystem::path folder = ProcessFolder() / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ClosestFile(std::string_view bytes,
                        const std::map<std::string, std::string, std::less<>>& candidates) {
    const std::string* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [path, text] : candidates) {
        const std::size_t limit = std::min(text.size(), bytes.size());
        std::size_t front = 0;
        while (front < limit && text[front] == bytes[front]) ++front;
        // The back scan stops where the front match ended, so no byte counts twice: "aa" against
        // "aaa" scores 2, not 4. "abcd" against "abXcd" scores 2 + 2 = 4.
        std::size_t back = 0;
        while (front + back < limit && text[text.size() - 1 - back] == bytes[bytes.size() - 1 - back]) ++back;
        // The null test lets a first candidate with score 0 win; the strict comparison keeps the
        // earlier path on a tie.
        if (best == nullptr || front + back > bestLength) {
            best = &path;
            bestLength = front + back;
        }
    }
    return best != nullptr ? *best : std::string();
}

}  // namespace fuzz
