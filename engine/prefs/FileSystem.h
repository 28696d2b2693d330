#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The outcome of one file operation: empty when it worked, else what the system said went wrong.
struct FsStatus {
    std::string error;

    /// Whether the operation worked.
    [[nodiscard]] bool Ok() const noexcept { return error.empty(); }
};

/// A whole file read into memory, or why it could not be.
struct FileContents {
    /// Read: the bytes are the file. Missing: nothing is there. Failed: the system refused or failed
    /// the read. NotAFile: something is there that is not a regular file of at most the size asked
    /// for (a FIFO, a device, a folder, a file too large); nothing of it was read.
    enum class State { Read, Missing, Failed, NotAFile };
    State state = State::Missing;
    std::string bytes;
    /// Why it was not read, e.g. "Permission denied" or "a FIFO, not a regular file".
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

/// A new file open for writing, or why it could not be made.
struct OpenedFile {
    std::unique_ptr<WritableFile> file;
    std::string error;
    /// Set when the name was already taken (by anything, a symbolic link included).
    bool exists = false;
};

/// An exclusive hold on a folder; released when destroyed.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

/// A folder lock, or why there is none.
struct LockResult {
    std::unique_ptr<FolderLock> lock;
    /// Set when another holder (in this process or another) has the folder.
    bool busy = false;
    std::string error;
};

/// The few file operations the preference store needs, so tests can make any of them fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// The real file system of this machine, through POSIX calls.
    [[nodiscard]] static std::unique_ptr<FileSystem> Posix();

    /// Reads a whole regular file of at most `maxBytes` bytes (a symbolic link is followed). A file
    /// that does not exist is Missing; anything else at the path is NotAFile and is never waited on
    /// (a FIFO with no writer) nor read into memory (a device, a huge file).
    [[nodiscard]] virtual FileContents ReadFile(const std::filesystem::path& path, std::size_t maxBytes) = 0;
    /// Whether anything (file, folder, link) exists at the path; true when that cannot be told.
    [[nodiscard]] virtual bool Exists(const std::filesystem::path& path) = 0;
    /// The names of the entries in a folder.
    [[nodiscard]] virtual std::vector<std::string> List(const std::filesystem::path& folder) = 0;
    /// Creates one folder whose parent exists; an existing folder is fine.
    [[nodiscard]] virtual FsStatus CreateDirectory(const std::filesystem::path& path) = 0;
    /// Takes the folder for this holder alone without waiting (an advisory lock: only other holders
    /// that ask for it are kept out).
    [[nodiscard]] virtual LockResult LockFolder(const std::filesystem::path& path) = 0;
    /// Creates a new file and opens it for writing. Fails, with `exists` set, when anything is at the
    /// path already: a link planted there is never followed and an old file is never reused.
    [[nodiscard]] virtual OpenedFile CreateNew(const std::filesystem::path& path) = 0;
    /// Makes `to` a second name of the file at `from` (a hard link; a symbolic link is linked, not
    /// followed). Fails when `to` exists.
    [[nodiscard]] virtual FsStatus Link(const std::filesystem::path& from,
                                        const std::filesystem::path& to) = 0;
    /// Renames a file, replacing whatever is at the destination, in one atomic step.
    [[nodiscard]] virtual FsStatus Rename(const std::filesystem::path& from,
                                          const std::filesystem::path& to) = 0;
    /// Removes a file.
    [[nodiscard]] virtual FsStatus Remove(const std::filesystem::path& path) = 0;
    /// Forces the folder's entries (names created or renamed in it) onto the storage device.
    [[nodiscard]] virtual FsStatus SyncDirectory(const std::filesystem::path& path) = 0;
};

}  // namespace engine
