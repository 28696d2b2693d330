/*
 * Turns a handful of POSIX calls into results that callers can inspect: a failed call comes back
 * as a status or state with its errno text. Reading checks the path first and then the opened
 * descriptor, because the path can change between the two. New files and folder locks are handed
 * out as objects that own their descriptor and close it when destroyed. The operations share no
 * state beyond errno, which has to be read before another call can overwrite it.
 */
#include "engine/prefs/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Reads errno only for a nonzero result, so it has to be given the result of the failed call
// before anything else can change errno.
FsStatus FromErrno(int result) {
    return result == 0 ? FsStatus{} : FsStatus{ErrnoText(errno)};
}

// Retries a call that a signal interrupted.
template <typename Call>
auto Retrying(Call call) {
    // errno is looked at only after a negative result, since a successful call does not reset it
    // and an old EINTR could still be there.
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

class PosixWritableFile final : public WritableFile {
public:
    explicit PosixWritableFile(int fd) noexcept : m_fd(fd) {}
    PosixWritableFile(const PosixWritableFile&) = delete;
    PosixWritableFile& operator=(const PosixWritableFile&) = delete;
    // Closes a file that was dropped without Close. The result is lost here, so a caller that must
    // know whether closing worked calls Close itself.
    ~PosixWritableFile() override {
        if (m_fd >= 0) ::close(m_fd);
    }

    WriteResult Write(std::string_view bytes) override {
        if (m_fd < 0) return {0, "file is closed"};
        const ssize_t written = Retrying([&] { return ::write(m_fd, bytes.data(), bytes.size()); });
        if (written < 0) return {0, ErrnoText(errno)};
        // The count may be short: for 10 bytes of which 4 were taken this gives {4, ""}, and the
        // caller passes the other 6 in its next call.
        return {static_cast<std::size_t>(written), {}};
    }

    FsStatus Sync() override {
        if (m_fd < 0) return {"file is closed"};
        return FromErrno(Retrying([&] { return ::fsync(m_fd); }));
    }

    FsStatus Close() override {
        if (m_fd < 0) return {"file is closed"};
        // Never retry close: the descriptor is released even when it reports EINTR.
        const int result = ::close(m_fd);
        // Cleared even when close failed, so that neither a later call nor the destructor touches
        // a descriptor number the system may have given to another file.
        m_fd = -1;
        return FromErrno(result);
    }

private:
    int m_fd = -1;
};

class PosixFolderLock final : public FolderLock {
public:
    explicit PosixFolderLock(int fd) noexcept : m_fd(fd) {}
    PosixFolderLock(const PosixFolderLock&) = delete;
    PosixFolderLock& operator=(const PosixFolderLock&) = delete;
    // Closing the last descriptor of the open folder releases the lock.
    ~PosixFolderLock() override { ::close(m_fd); }

private:
    int m_fd;
};

// What a stat says is at a path, for a message: "a FIFO, not a regular file".
std::string NotRegular(mode_t mode) {
    const char* kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "something";
    return std::string(kind) + ", not a regular file";
}

// With a size of 2048 and a limit of 1024 this reads "2048 bytes, over the limit of 1024 bytes".
// When the limit is hit during reading, the size is what had arrived by then, not the length of
// the file.
std::string TooLarge(std::uintmax_t size, std::size_t maxBytes) {
    return std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes) + " bytes";
}

// The bytes stay empty, so whatever was read before a failure is dropped rather than passed on as
// a partial file.
FileContents Refused(FileContents::State state, std::string error) {
    FileContents contents;
    contents.state = state;
    contents.error = std::move(error);
    return contents;
}

class PosixFileSystem final : public FileSystem {
public:
    FileContents ReadFile(const std::filesystem::path& path, std::size_t maxBytes) override {
        // Look before opening: opening a FIFO waits for a writer, and opening a device may do things.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            // A folder that does not exist yet (or is not a folder) has no file in it either; neither
            // has a symbolic link to nothing.
            if (errno == ENOENT || errno == ENOTDIR) return Refused(FileContents::State::Missing, {});
            return Refused(FileContents::State::Failed, ErrnoText(errno));
        }
        if (!S_ISREG(info.st_mode)) return Refused(FileContents::State::NotAFile, NotRegular(info.st_mode));
        // Compared in the wider type so that a huge size is not cut down before the test. A file
        // of exactly maxBytes passes.
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
            return Refused(FileContents::State::NotAFile,
                           TooLarge(static_cast<std::uintmax_t>(info.st_size), maxBytes));

        // Non-blocking, in case a FIFO took the file's place since the look; the descriptor is then
        // checked again, since it is what is read.
        const int fd =
            Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
        // The file can disappear between stat and open, so absence is sorted out here a second
        // time.
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) return Refused(FileContents::State::Missing, {});
            return Refused(FileContents::State::Failed, ErrnoText(errno));
        }
        FileContents contents = ReadOpen(fd, maxBytes);
        ::close(fd);
        return contents;
    }

    bool Exists(const std::filesystem::path& path) override {
        struct stat info {};
        // lstat looks at a link itself, so a link to nothing exists here although ReadFile reports
        // it as Missing.
        if (::lstat(path.c_str(), &info) == 0) return true;
        return errno != ENOENT && errno != ENOTDIR;
    }

    std::vector<std::string> List(const std::filesystem::path& folder) override {
        std::vector<std::string> names;
        std::error_code error;
        // The error_code forms keep iteration from throwing on file system errors: a folder that
        // cannot be opened gives an empty list, and an error on the way ends the loop with the
        // names found so far. The order is whatever the system returns.
        for (std::filesystem::directory_iterator item(folder, error), end; !error && item != end;
             item.increment(error)) {
            names.push_back(item->path().filename().string());
        }
        return names;
    }

    FsStatus CreateDirectory(const std::filesystem::path& path) override {
        if (::mkdir(path.c_str(), 0777) == 0) return {};
        // Saved because the stat below can overwrite errno, and the message has to give the reason
        // mkdir failed.
        const int error = errno;
        struct stat info {};
        // stat follows links, so a link to a folder is accepted as an existing folder. A link to
        // nothing fails the stat and is reported with mkdir's own error.
        if (error == EEXIST && ::stat(path.c_str(), &info) == 0) {
            return S_ISDIR(info.st_mode) ? FsStatus{} : FsStatus{"exists and is not a folder"};
        }
        return {ErrnoText(error)};
    }

    LockResult LockFolder(const std::filesystem::path& path) override {
        // O_CLOEXEC matters for the lock: a program started by exec would otherwise inherit the
        // descriptor and keep the folder locked.
        const int fd = Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0) return {nullptr, false, ErrnoText(errno)};
        // flock belongs to the open folder, not to the process, so a second LockFolder on the same
        // path in this process is refused as busy too.
        if (Retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
            const int error = errno;
            ::close(fd);
            return {nullptr, error == EWOULDBLOCK, ErrnoText(error)};
        }
        return {std::make_unique<PosixFolderLock>(fd), false, {}};
    }

    OpenedFile CreateNew(const std::filesystem::path& path) override {
        const int fd = Retrying(
            [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644); });
        if (fd < 0) {
            const int error = errno;
            return {nullptr, ErrnoText(error), error == EEXIST};
        }
        return {std::make_unique<PosixWritableFile>(fd), {}, false};
    }

    FsStatus Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return FromErrno(::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0));
    }

    FsStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return FromErrno(::rename(from.c_str(), to.c_str()));
    }

    FsStatus Remove(const std::filesystem::path& path) override { return FromErrno(::unlink(path.c_str())); }

    FsStatus SyncDirectory(const std::filesystem::path& path) override {
        const int fd = Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0) return {ErrnoText(errno)};
        // The status, with its errno text, is built before close runs and could change errno.
        FsStatus status = FromErrno(Retrying([&] { return ::fsync(fd); }));
        ::close(fd);
        return status;
    }

private:
    static FileContents ReadOpen(int fd, std::size_t maxBytes) {
        struct stat info {};
        if (::fstat(fd, &info) != 0) return Refused(FileContents::State::Failed, ErrnoText(errno));
        if (!S_ISREG(info.st_mode)) return Refused(FileContents::State::NotAFile, NotRegular(info.st_mode));
        FileContents contents;
        // The size only saves reallocations. It is capped because the file may have grown past the
        // limit since the first check.
        contents.bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
        char buffer[64 * 1024];
        // Reads until end of file instead of trusting the size. The bytes held never exceed
        // maxBytes, so the subtraction below cannot wrap: with a limit of 100000 and 65536 held,
        // 34464 more fit, and a read of 40000 is refused as 105536 bytes.
        for (;;) {
            const ssize_t got = Retrying([&] { return ::read(fd, buffer, sizeof buffer); });
            if (got < 0) return Refused(FileContents::State::Failed, ErrnoText(errno));
            if (got == 0) break;
            // A file that grows while it is read stops at the limit too.
            if (static_cast<std::size_t>(got) > maxBytes - contents.bytes.size()) {
                return Refused(FileContents::State::NotAFile,
                               TooLarge(contents.bytes.size() + static_cast<std::size_t>(got), maxBytes));
            }
            contents.bytes.append(buffer, static_cast<std::size_t>(got));
        }
        // Set only after end of file, since the default state is Missing. An empty file therefore
        // ends as Read with no bytes.
        contents.state = FileContents::State::Read;
        return contents;
    }
};

}  // namespace

std::unique_ptr<FileSystem> FileSystem::Posix() {
    return std::make_unique<PosixFileSystem>();
}

}  // namespace engine
