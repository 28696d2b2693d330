// soundgen: makes every sound of the game from nothing but arithmetic, so the repository holds no
// recorded or borrowed audio. It writes one 16-bit mono WAV per clip under <content>/audio/ and the clip
// asset that names it under <content>/assets/audio/ (same base name, the file and its exact length), and
// removes clips there that it no longer makes. Its output is committed; `./run sounds` runs it.
//
//   soundgen CONTENT_DIR           write the clips
//   soundgen --check CONTENT_DIR   write nothing; exit 1 naming every file that differs from what it
//                                  would write, is missing or is left over
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xffff));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

// A canonical PCM WAV file: the header, then the samples little-endian whatever the machine.
std::string WavFile(const std::vector<std::int16_t>& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);  // the size of a plain PCM format block
    PutU16(out, 1);   // PCM
    PutU16(out, 1);   // mono
    PutU32(out, soundgen::kRate);
    PutU32(out, soundgen::kRate * 2);  // bytes per second
    PutU16(out, 2);                    // bytes per sample frame
    PutU16(out, 16);                   // bits per sample
    out += "data";
    PutU32(out, dataBytes);
    for (const std::int16_t s : pcm) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

// The clip asset: the game times a clip by its length, so it is the file's, to the microsecond.
std::string ClipAsset(const std::string& name, std::size_t samples) {
    char length[32];
    std::snprintf(length, sizeof length, "%.6f", static_cast<double>(samples) / soundgen::kRate);
    return "{\"type\": \"AudioClip\", \"file\": \"" + name + ".wav\", \"length\": " + length + "}\n";
}

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const fs::path& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    error = "cannot write " + path.string();
    return false;
}

// Files of the folder with this extension that are not among `kept`: clips the generator no longer makes.
std::vector<fs::path> LeftOver(const fs::path& folder, const char* extension,
                               const std::set<fs::path>& kept) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension && !kept.contains(entry.path()))
            out.push_back(entry.path());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool check = !args.empty() && args[0] == "--check";
    if (args.size() != (check ? 2u : 1u) || (!check && args[0].starts_with("-"))) {
        std::cerr << "usage: soundgen [--check] CONTENT_DIR\n";
        return kExitUsage;
    }
    const fs::path content = args.back();
    std::error_code ec;
    if (!fs::is_regular_file(content / "build.json", ec)) {
        std::cerr << "soundgen: " << content.string() << " is not a content folder (it has no build.json)\n";
        return kExitUsage;
    }
    const fs::path audioDir = content / "audio";
    const fs::path assetDir = content / "assets" / "audio";

    std::map<fs::path, std::string> files;
    std::size_t soundBytes = 0;
    for (const soundgen::Clip& clip : soundgen::AllClips()) {
        std::string wav = WavFile(soundgen::ToPcm(clip.samples));
        soundBytes += wav.size();
        files[audioDir / (clip.name + ".wav")] = std::move(wav);
        files[assetDir / (clip.name + ".json")] = ClipAsset(clip.name, clip.samples.size());
    }
    std::set<fs::path> kept;
    for (const auto& [path, bytes] : files) kept.insert(path);
    std::vector<fs::path> stale = LeftOver(audioDir, ".wav", kept);
    for (fs::path& p : LeftOver(assetDir, ".json", kept)) stale.push_back(std::move(p));

    if (check) {
        int problems = 0;
        for (const auto& [path, bytes] : files) {
            std::string committed;
            if (!ReadFile(path, committed)) {
                std::cerr << "soundgen: " << path.string() << " is missing\n";
                ++problems;
            } else if (committed != bytes) {
                std::cerr << "soundgen: " << path.string() << " differs from what the generator makes\n";
                ++problems;
            }
        }
        for (const fs::path& p : stale) {
            std::cerr << "soundgen: " << p.string() << " is not made by the generator\n";
            ++problems;
        }
        if (problems > 0) {
            std::cerr << "soundgen: " << problems << " file(s) out of date; ./run sounds makes them again\n";
            return kExitProblem;
        }
        std::cout << "soundgen: the " << files.size() / 2 << " clips in " << content.string()
                  << " are up to date\n";
        return 0;
    }

    for (const fs::path& dir : {audioDir, assetDir}) {
        fs::create_directories(dir, ec);
        if (ec) {
            std::cerr << "soundgen: cannot make " << dir.string() << ": " << ec.message() << "\n";
            return kExitProblem;
        }
    }
    std::string error;
    for (const auto& [path, bytes] : files)
        if (!WriteFile(path, bytes, error)) {
            std::cerr << "soundgen: " << error << "\n";
            return kExitProblem;
        }
    for (const fs::path& p : stale) {
        fs::remove(p, ec);
        std::cout << "soundgen: removed " << p.string() << "\n";
    }
    std::cout << "soundgen: wrote " << files.size() / 2 << " clips, " << soundBytes / 1024
              << " KiB of sound, to " << audioDir.string() << " and their assets to " << assetDir.string()
              << "\n";
    return 0;
}
