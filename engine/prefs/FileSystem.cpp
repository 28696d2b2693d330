#include "engine/prefs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

FsStatus FromErrno(int result) {
    return result == 0 ? FsStatus{} : FsStatus{ErrnoText(errno)};
}

// Retries a call that a signal interrupted.
template <typename Call>
auto Retrying(Call call) {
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
    ~PosixWritableFile() override {
        if (m_fd >= 0) ::close(m_fd);
    }

    WriteResult Write(std::string_view bytes) override {
        if (m_fd < 0) return {0, "file is closed"};
        const ssize_t written = Retrying([&] { return ::write(m_fd, bytes.data(), bytes.size()); });
        if (written < 0) return {0, ErrnoText(errno)};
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
        m_fd = -1;
        return FromErrno(result);
    }

private:
    int m_fd = -1;
};

class PosixFileSystem final : public FileSystem {
public:
    FileContents ReadFile(const std::filesystem::path& path) override {
        FileContents contents;
        const int fd = Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
        if (fd < 0) {
            // A folder that does not exist yet (or is not a folder) has no file in it either.
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            contents.state = missing ? FileContents::State::Missing : FileContents::State::Failed;
            if (!missing) contents.error = ErrnoText(errno);
            return contents;
        }
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = Retrying([&] { return ::read(fd, buffer, sizeof buffer); });
            if (got < 0) {
                contents.state = FileContents::State::Failed;
                contents.error = ErrnoText(errno);
                contents.bytes.clear();
                ::close(fd);
                return contents;
            }
            if (got == 0) break;
            contents.bytes.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
        contents.state = FileContents::State::Read;
        return contents;
    }

    bool Exists(const std::filesystem::path& path) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0) return true;
        return errno != ENOENT && errno != ENOTDIR;
    }

    FsStatus CreateDirectories(const std::filesystem::path& path) override {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error) return {error.message()};
        if (!std::filesystem::is_directory(path, error)) return {"exists and is not a folder"};
        return {};
    }

    OpenedFile OpenForWrite(const std::filesystem::path& path) override {
        const int fd =
            Retrying([&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); });
        if (fd < 0) return {nullptr, ErrnoText(errno)};
        return {std::make_unique<PosixWritableFile>(fd), {}};
    }

    FsStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return FromErrno(::rename(from.c_str(), to.c_str()));
    }

    FsStatus Remove(const std::filesystem::path& path) override { return FromErrno(::unlink(path.c_str())); }

    FsStatus SyncDirectory(const std::filesystem::path& path) override {
        const int fd = Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0) return {ErrnoText(errno)};
        FsStatus status = FromErrno(Retrying([&] { return ::fsync(fd); }));
        ::close(fd);
        return status;
    }
};

}  // namespace

std::unique_ptr<FileSystem> FileSystem::Posix() {
    return std::make_unique<PosixFileSystem>();
}

}  // namespace engine
