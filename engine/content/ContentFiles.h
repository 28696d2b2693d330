#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// Where content files come from: a folder on disk, or a set of texts in memory (tests, fuzzing).
/// Paths are relative to the content folder, with forward slashes ("scenes/level-1.json").
class ContentFiles {
public:
    virtual ~ContentFiles() = default;
    /// Reads a whole file into `text`; on failure returns false with the reason in `error`.
    virtual bool Read(const std::string& path, std::string& text, std::string& error) const = 0;
    /// The name of a file in messages ("content/scenes/level-1.json").
    [[nodiscard]] virtual std::string DisplayName(const std::string& path) const = 0;
};

/// Content files in a folder on disk.
class FolderContent final : public ContentFiles {
public:
    /// Files under `folder`; its path as given is the folder name in messages.
    explicit FolderContent(std::filesystem::path folder);
    /// Reads a file of at most 64 MiB.
    bool Read(const std::string& path, std::string& text, std::string& error) const override;
    /// "<folder>/<path>".
    [[nodiscard]] std::string DisplayName(const std::string& path) const override;

private:
    std::filesystem::path m_folder;
};

/// Content files held in memory, for tests and fuzzing.
class MemoryContent final : public ContentFiles {
public:
    /// `displayFolder` is the folder name shown in messages.
    explicit MemoryContent(std::string displayFolder = "content") : m_folder(std::move(displayFolder)) {}
    /// Adds or replaces a file.
    void Add(std::string path, std::string text) { m_files[std::move(path)] = std::move(text); }
    /// The text added under `path`; "no such file" otherwise.
    bool Read(const std::string& path, std::string& text, std::string& error) const override;
    /// "<displayFolder>/<path>".
    [[nodiscard]] std::string DisplayName(const std::string& path) const override;

private:
    std::string m_folder;
    std::map<std::string, std::string, std::less<>> m_files;
};

}  // namespace engine
