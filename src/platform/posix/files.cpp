#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/platform.h"

namespace platform {
namespace {

std::string Native(std::u16string_view path) { return WideToUtf8(path); }

FileError FromErrno(int e) {
    switch (e) {
        case ENOENT: return FileError::NotFound;
        case ENOTDIR: return FileError::PathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR: return FileError::AccessDenied;
        case EEXIST: return FileError::AlreadyExists;
        case ENAMETOOLONG: return FileError::NameTooLong;
        case ENOSPC:
        case EDQUOT: return FileError::NoSpace;
        default: return FileError::Other;
    }
}

void Report(FileError* error, FileError value) {
    if (error != nullptr) *error = value;
}

constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

timespec ToTimespec(std::uint64_t fileTime) {
    timespec ts{};
    const std::int64_t units = static_cast<std::int64_t>(fileTime - kUnixEpochAsFileTime);
    ts.tv_sec = static_cast<time_t>(units / 10000000);
    ts.tv_nsec = static_cast<long>((units % 10000000) * 100);
    if (ts.tv_nsec < 0) {
        ts.tv_nsec += 1000000000;
        ts.tv_sec -= 1;
    }
    return ts;
}

std::uint64_t FromTimespec(const timespec& ts) {
    return kUnixEpochAsFileTime + static_cast<std::uint64_t>(ts.tv_sec) * 10000000ull +
           static_cast<std::uint64_t>(ts.tv_nsec) / 100;
}

}  // namespace

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

File::~File() { Close(); }

File File::OpenRead(std::u16string_view path, Share, FileError* error) {
    File file;
    // O_NONBLOCK keeps a FIFO from hanging the open; only regular files are
    // read, as a Windows open of a folder or device would fail too.
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Report(error, FromErrno(errno));
        return file;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Report(error, FileError::AccessDenied);
        return file;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.handle_ = fd;
    Report(error, FileError::None);
    return file;
}

File File::CreateNew(std::u16string_view path, FileError* error) {
    File file;
    const int fd = ::open(Native(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Report(error, FromErrno(errno));
        return file;
    }
    file.handle_ = fd;
    Report(error, FileError::None);
    return file;
}

bool File::IsOpen() const { return handle_ >= 0; }

std::optional<std::uint64_t> File::Size() const {
    struct stat st{};
    if (!IsOpen() || ::fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool File::Read(void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    if (!IsOpen()) return false;
    char* out = static_cast<char*>(buffer);
    // Fill the buffer as one Windows ReadFile would, unless the file ends.
    while (got < size) {
        const ssize_t n = ::read(static_cast<int>(handle_), out + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return got > 0;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool File::Write(const void* buffer, std::size_t size) {
    if (!IsOpen()) return false;
    const char* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(static_cast<int>(handle_), in + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

File::ChunkResult File::CopyTo(File& target, void* buffer, std::size_t size, std::size_t& copied) {
    copied = 0;
    if (!IsOpen() || !target.IsOpen()) return ChunkResult::ReadFailed;
    const int from = static_cast<int>(handle_);
    const int to = static_cast<int>(target.handle_);
    // In the kernel while it agrees; any refusal, error or early end is
    // settled by an ordinary read and write, which also tell a read failure
    // from a write failure.
    bool inKernel = true;
    while (copied < size) {
        if (inKernel) {
            const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, size - copied, 0);
            if (n > 0) {
                copied += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            inKernel = false;  // 0 may also be a file system that cannot say
            continue;
        }
        std::size_t got = 0;
        const bool read = Read(buffer, size - copied, got);
        if (!read) return ChunkResult::ReadFailed;
        if (got == 0) break;
        if (!target.Write(buffer, got)) return ChunkResult::WriteFailed;
        copied += got;
    }
    return copied == 0 ? ChunkResult::EndOfFile : ChunkResult::Copied;
}

bool File::SetTimes(const FileTimes& times) {
    if (!IsOpen()) return false;
    // POSIX cannot set a creation time; access and write times are kept.
    const timespec ts[2] = {ToTimespec(times.lastAccess), ToTimespec(times.lastWrite)};
    return ::futimens(static_cast<int>(handle_), ts) == 0;
}

bool File::Close() {
    if (handle_ < 0) return true;
    const int result = ::close(static_cast<int>(handle_));
    handle_ = -1;
    // Linux closes the descriptor even when interrupted.
    return result == 0 || errno == EINTR;
}

bool RemoveFile(std::u16string_view path) { return ::unlink(Native(path).c_str()) == 0; }

FileError RenameFile(std::u16string_view from, std::u16string_view to, bool replace) {
    const std::string source = Native(from);
    const std::string target = Native(to);
    if (replace) {
        struct stat st{};
        // rename() would happily replace an empty folder; a file never replaces a folder.
        if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FileError::AccessDenied;
        return ::rename(source.c_str(), target.c_str()) == 0 ? FileError::None : FromErrno(errno);
    }
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return FileError::None;
    if (errno != EINVAL && errno != ENOSYS) return FromErrno(errno);
    // File systems without RENAME_NOREPLACE: link() refuses an existing target too.
    if (::link(source.c_str(), target.c_str()) == 0) {
        ::unlink(source.c_str());
        return FileError::None;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return FromErrno(errno);
    // Nor hard links (FAT, some network shares): look, then move. Only a file
    // made in the instant between the two is lost to the race.
    struct stat st{};
    if (::lstat(target.c_str(), &st) == 0) return FileError::AlreadyExists;
    return ::rename(source.c_str(), target.c_str()) == 0 ? FileError::None : FromErrno(errno);
}

std::uint32_t FileAttributes(std::u16string_view path) {
    struct stat st{};
    if (::stat(Native(path).c_str(), &st) != 0) return kInvalidAttributes;
    std::uint32_t attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= 0x10;
    if ((st.st_mode & S_IWUSR) == 0) attributes |= 0x1;
    const std::size_t slash = path.find_last_of(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    if (!name.empty() && name[0] == u'.') attributes |= 0x2;
    return attributes == 0 ? 0x80 : attributes;
}

std::optional<FileTimes> GetFileTimes(std::u16string_view path) {
    struct statx sx{};
    if (::statx(AT_FDCWD, Native(path).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return std::nullopt;
    const auto convert = [](const struct statx_timestamp& t) {
        return FromTimespec(timespec{static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)});
    };
    FileTimes times;
    times.lastAccess = convert(sx.stx_atime);
    times.lastWrite = convert(sx.stx_mtime);
    times.creation = (sx.stx_mask & STATX_BTIME) != 0 ? convert(sx.stx_btime) : times.lastWrite;
    return times;
}

std::uint32_t UnixMode(std::u16string_view path) {
    struct stat st{};
    if (::stat(Native(path).c_str(), &st) != 0) return 0;
    return st.st_mode;
}

}  // namespace platform
