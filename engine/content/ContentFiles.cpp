/*
 * Fetches content text by path, either from a folder on disk or from a map in memory. Both kinds
 * of Read return false with a reason in `error` and assign `text` only on success, so a failed
 * read leaves the caller's text as it was.
 */
#include "engine/content/ContentFiles.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

// No content file comes near this; a bigger one is a mistake, not something to read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

}  // namespace

FolderContent::FolderContent(std::filesystem::path folder) : m_folder(std::move(folder)) {}

bool FolderContent::Read(const std::string& path, std::string& text, std::string& error) const {
    const std::filesystem::path full = m_folder / std::filesystem::path(path);
    std::error_code code;
    // Links are followed here, so a link to a regular file passes the checks below.
    const auto status = std::filesystem::status(full, code);
    if (code || !std::filesystem::exists(status)) {
        error = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(full, code);
    if (code) {
        error = "cannot read the file: " + code.message();
        return false;
    }
    // Checked before reading; exactly 67108864 bytes still passes.
    if (size > kMaxFileBytes) {
        error = "the file is larger than 64 MiB";
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Tests `in`, not `buffer`: an empty file inserts nothing, which sets failbit on `buffer`, yet
    // it must succeed with empty text.
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    text = std::move(buffer).str();
    return true;
}

std::string FolderContent::DisplayName(const std::string& path) const {
    return (m_folder / std::filesystem::path(path)).generic_string();
}

bool MemoryContent::Read(const std::string& path, std::string& text, std::string& error) const {
    // The key must match exactly; `m_folder` plays no part in the lookup, only in DisplayName.
    auto it = m_files.find(path);
    if (it == m_files.end()) {
        error = "no such file";
        return false;
    }
    text = it->second;
    return true;
}

std::string MemoryContent::DisplayName(const std::string& path) const {
    return m_folder.empty() ? path : m_folder + "/" + path;
}

}  // namespace engine
