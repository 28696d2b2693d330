#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The outcome of one file operation: empty when it worked, else what the system said went wrong.
struct FsStatus {
    std::string error;

    /// Whether the operation worked.
    [[nodiscard]] bool Ok() const noexcept { return error.empty(); }
};

/// A whole file read into memory, or why it could not be.
struct FileContents {
    enum class State { Read, Missing, Failed };
    State state = State::Missing;
    std::string bytes;
    std::string error;
};

/// How much one write call took, or why it failed. A short count without an error is legal, as
/// with POSIX write; the caller writes the rest.
struct WriteResult {
    std::size_t written = 0;
    std::string error;
};

/// A file open for writing. Closing it is a step of its own so that its failure is seen.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    /// Writes a prefix of the bytes (possibly all of them) at the end of what was written so far.
    [[nodiscard]] virtual WriteResult Write(std::string_view bytes) = 0;
    /// Forces what was written onto the storage device.
    [[nodiscard]] virtual FsStatus Sync() = 0;
    /// Closes the file; later calls fail.
    [[nodiscard]] virtual FsStatus Close() = 0;
};

/// A file open for writing, or why it could not be opened.
struct OpenedFile {
    std::unique_ptr<WritableFile> file;
    std::string error;
};

/// The few file operations the preference store needs, so tests can make any of them fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// The real file system of this machine, through POSIX calls.
    [[nodiscard]] static std::unique_ptr<FileSystem> Posix();

    /// Reads a whole file; a file that does not exist is Missing, not Failed.
    [[nodiscard]] virtual FileContents ReadFile(const std::filesystem::path& path) = 0;
    /// Whether anything (file, folder, link) exists at the path; true when that cannot be told.
    [[nodiscard]] virtual bool Exists(const std::filesystem::path& path) = 0;
    /// Creates the folder and any missing parents; an existing folder is fine.
    [[nodiscard]] virtual FsStatus CreateDirectories(const std::filesystem::path& path) = 0;
    /// Creates or empties a file and opens it for writing.
    [[nodiscard]] virtual OpenedFile OpenForWrite(const std::filesystem::path& path) = 0;
    /// Renames a file, replacing whatever is at the destination, in one atomic step.
    [[nodiscard]] virtual FsStatus Rename(const std::filesystem::path& from,
                                          const std::filesystem::path& to) = 0;
    /// Removes a file.
    [[nodiscard]] virtual FsStatus Remove(const std::filesystem::path& path) = 0;
    /// Forces the folder's entries (names created or renamed in it) onto the storage device.
    [[nodiscard]] virtual FsStatus SyncDirectory(const std::filesystem::path& path) = 0;
};

}  // namespace engine
