#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/common/file_error.h"
#include "platform/paths.h"
#include "platform/posix/file_facts.h"
#include "platform/posix/scoped_descriptor.h"
#include "platform/posix/system_calls.h"
#include "platform/text.h"

namespace seedcraft::platform {
namespace {

using posix::FromTimespec;
using posix::TimesOf;
using posix::ToTimespec;
namespace sys = posix::sys;

std::string Native(std::u16string_view path) { return WideToNameBytes(path); }

// Fills the buffer as one Windows ReadFile would, unless the file ends: from
// the file's position, or from `offset` without moving the position.
bool FillBuffer(int fd, char* out, std::size_t size, std::size_t& got, std::optional<std::uint64_t> offset) {
    while (got < size) {
        const ssize_t n = offset ? sys::ReadAt(fd, out + got, size - got, static_cast<off_t>(*offset + got))
                                 : sys::Read(fd, out + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return got > 0;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

FileError FromErrno(int e) { return FileErrorFromSystem(static_cast<std::uint32_t>(e)); }

// What an open of a FIFO, a socket or a device is refused with: such a file
// is never opened, as opening one may wait for a writer or act on the device.
constexpr FileError kNotAFile{FileError::NotAFile, ENXIO};

// An existing regular file's descriptor, or -1. Only regular files qualify,
// as a Windows open of a folder or device would fail too; what the path
// names is looked at first, so that nothing else is ever opened. O_NONBLOCK
// keeps one that took the name meanwhile from hanging the open.
int OpenRegular(std::u16string_view path, int access, FileError* error) {
    const std::string native = Native(path);
    struct stat named{};
    if (::stat(native.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        ReportError(error, S_ISDIR(named.st_mode) ? FileError{FileError::AccessDenied, EISDIR} : kNotAFile);
        return -1;
    }
    posix::ScopedDescriptor fd(sys::Open(native.c_str(), access | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        ReportError(error, FromErrno(errno));
        return -1;
    }
    struct stat st{};
    const bool described = ::fstat(fd.get(), &st) == 0;
    if (!described || !S_ISREG(st.st_mode)) {
        ReportError(error, !described              ? FileError{FileError::AccessDenied, static_cast<std::uint32_t>(errno)}
                           : S_ISDIR(st.st_mode) ? FileError{FileError::AccessDenied, EISDIR}
                                                 : kNotAFile);
        return -1;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    ReportError(error, FileError::None);
    return fd.release();
}

}  // namespace

FileError FileErrorFromSystem(std::uint32_t code) {
    switch (static_cast<int>(code)) {
        case 0: return FileError::None;
        case ENOENT: return {FileError::NotFound, code};
        case ENOTDIR: return {FileError::PathNotFound, code};
        case EACCES:
        case EPERM:
        case EISDIR: return {FileError::AccessDenied, code};
        case EEXIST: return {FileError::AlreadyExists, code};
        case ENAMETOOLONG: return {FileError::NameTooLong, code};
        case ENXIO: return {FileError::NotAFile, code};
        case ENOSPC:
        case EDQUOT: return {FileError::NoSpace, code};
        default: return {FileError::Other, code};
    }
}

File File::OpenRead(std::u16string_view path, Share, FileError* error) {
    File file;
    file.handle_ = OpenRegular(path, O_RDONLY, error);
    return file;
}

File File::CreateNew(std::u16string_view path, FileError* error, std::uint32_t unixMode) {
    File file;
    const int fd =
        sys::Open(Native(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(unixMode & 0777));
    if (fd < 0) {
        ReportError(error, FromErrno(errno));
        return file;
    }
    file.handle_ = fd;
    ReportError(error, FileError::None);
    return file;
}

File File::CreateUnnamed() {
    File file;
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || *folder != '/') folder = "/tmp";
    int fd = sys::Open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files there: one with a name, taken away at once.
        std::string name = std::string(folder) + "/seedcraft-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.c_str());
    }
    file.handle_ = fd;
    return file;
}

File File::OpenInPlace(std::u16string_view path, FileError* error) {
    File file;
    file.handle_ = OpenRegular(path, O_RDWR, error);
    return file;
}

File File::OpenUnheld(std::u16string_view path, FileError* error, bool* held) {
    if (held != nullptr) *held = false;
    File file;
    file.handle_ = OpenRegular(path, O_RDWR, error);
    if (!file.IsOpen()) return file;
    const int fd = static_cast<int>(file.handle_);
    if (!file.HoldAsWriter()) {
        // Held: in use, as the system says of a busy file.
        const bool inUse = errno == EWOULDBLOCK;
        if (held != nullptr) *held = inUse;
        ReportError(error, inUse ? FileError{FileError::Other, EBUSY} : FromErrno(errno));
        file.Close();
        return file;
    }
    // Locked, but perhaps after its holder removed it: only the file the
    // path names now counts.
    struct stat opened{};
    struct stat named{};
    if (::fstat(fd, &opened) != 0 || ::stat(Native(path).c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino) {
        ReportError(error, {FileError::NotFound, ENOENT});
        file.Close();
    }
    return file;
}

std::optional<std::uint64_t> File::Size() const {
    struct stat st{};
    if (!IsOpen() || ::fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool File::Read(void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    return IsOpen() && FillBuffer(static_cast<int>(handle_), static_cast<char*>(buffer), size, got, std::nullopt);
}

bool File::Write(const void* buffer, std::size_t size) {
    if (!IsOpen()) return false;
    const char* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = sys::Write(static_cast<int>(handle_), in + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // Nothing taken and no error: the disk has no room left.
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    return IsOpen() && FillBuffer(static_cast<int>(handle_), static_cast<char*>(buffer), size, got, offset);
}

bool File::Seek(std::uint64_t offset) {
    return IsOpen() && ::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool File::TruncateHere() {
    if (!IsOpen()) return false;
    const off_t here = ::lseek(static_cast<int>(handle_), 0, SEEK_CUR);
    return here >= 0 && sys::Ftruncate(static_cast<int>(handle_), here) == 0;
}

bool File::Reserve(std::uint64_t size) {
    if (!IsOpen()) return false;
    if (size == 0) return true;
    for (;;) {
        if (sys::Fallocate(static_cast<int>(handle_), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return true;
        if (errno == EINTR) continue;
        // The file system cannot reserve (or not this way): nothing was taken.
        return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL;
    }
}

bool File::HoldAsWriter() {
    if (!IsOpen()) return false;
    int locked = 0;
    while ((locked = sys::Flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return locked == 0;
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
            const ssize_t n = sys::CopyFileRange(from, to, size - copied);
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

std::optional<FileTimes> File::Times() const {
    struct statx sx{};
    if (!IsOpen() || ::statx(static_cast<int>(handle_), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        return std::nullopt;
    }
    return TimesOf(sx);
}

std::optional<std::uint32_t> File::UnixMode() const {
    struct stat st{};
    if (!IsOpen() || ::fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
    return static_cast<std::uint32_t>(st.st_mode);
}

bool File::Flush() {
    if (!IsOpen()) return false;
    while (sys::Fsync(static_cast<int>(handle_)) != 0) {
        if (errno == EINTR) continue;
        // Nothing to flush where the file system keeps nothing (a pipe, some FUSE mounts).
        return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    }
    return true;
}

bool File::Close() {
    if (handle_ < 0) return true;
    const int result = sys::Close(static_cast<int>(handle_));
    handle_ = -1;
    // Linux closes the descriptor even when interrupted.
    return result == 0 || errno == EINTR;
}

bool RemoveFile(std::u16string_view path) { return sys::Unlink(Native(path).c_str()) == 0; }

namespace {

// Extended attributes of `from` onto `to`: POSIX ACLs and what other programs
// keep there. File capabilities stay behind, as a write to the old file would
// have dropped them; whatever the file system refuses is left out.
void CopyExtendedAttributes(const std::string& from, const std::string& to) {
    const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
    if (got <= 0) return;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        if (std::strcmp(name, "security.capability") == 0) continue;
        const ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        value.resize(static_cast<std::size_t>(length));
        const ssize_t read = ::lgetxattr(from.c_str(), name, value.data(), value.size());
        if (read < 0) continue;
        ::lsetxattr(to.c_str(), name, value.data(), static_cast<std::size_t>(read), 0);
    }
}

// The old file's owner, extended attributes and permission bits onto the new
// one, in that order: a change of owner clears set-id bits and an ACL brings
// permission bits of its own. Set-id bits are not carried over, as a write to
// the old file would have cleared them.
void TakeIdentity(const std::string& staged, const std::string& old, const struct stat& st) {
    if (::chown(staged.c_str(), st.st_uid, st.st_gid) != 0) {
        // Not allowed to give the file away: the group may still be ours to give.
        (void)!::chown(staged.c_str(), static_cast<uid_t>(-1), st.st_gid);
    }
    CopyExtendedAttributes(old, staged);
    ::chmod(staged.c_str(), st.st_mode & 01777);
}

FileError MoveWithoutReplacing(const std::string& source, const std::string& target) {
    if (sys::RenameNoReplace(source.c_str(), target.c_str()) == 0) return FileError::None;
    if (errno != EINVAL && errno != ENOSYS) return FromErrno(errno);
    // File systems without RENAME_NOREPLACE: link() refuses an existing target too.
    if (sys::Link(source.c_str(), target.c_str()) == 0) {
        sys::Unlink(source.c_str());
        return FileError::None;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return FromErrno(errno);
    // Nor hard links (FAT, some network shares): look, then move. Only a file
    // made in the instant between the two is lost to the race.
    struct stat st{};
    if (::lstat(target.c_str(), &st) == 0) return {FileError::AlreadyExists, EEXIST};
    return sys::Rename(source.c_str(), target.c_str()) == 0 ? FileError::None : FromErrno(errno);
}

}  // namespace

FileError PlaceFile(std::u16string_view staged, std::u16string_view target, bool replace, std::u16string_view) {
    const std::string source = Native(staged);
    const std::string destination = Native(target);
    if (!replace) return MoveWithoutReplacing(source, destination);
    struct stat st{};
    if (::lstat(destination.c_str(), &st) == 0) {
        // rename() would happily replace an empty folder; a file never replaces a folder.
        if (S_ISDIR(st.st_mode)) return {FileError::AccessDenied, EISDIR};
        if (S_ISREG(st.st_mode)) TakeIdentity(source, destination, st);
    }
    return sys::Rename(source.c_str(), destination.c_str()) == 0 ? FileError::None : FromErrno(errno);
}

bool FlushFolderOf(std::u16string_view path) {
    const std::string native = Native(path);
    const std::size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    // One step, as the caller sees it: opening the folder and flushing it.
    if (sys::Fails(FileCall::FlushFolder)) return false;
    const posix::ScopedDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return false;
    int result = 0;
    while ((result = ::fsync(fd.get())) != 0 && errno == EINTR) {
    }
    return result == 0 || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
}

FileError File::CloseAndPlaceAt(std::u16string_view currentPath, std::u16string_view target) {
    if (!Close()) return {FileError::Other, static_cast<std::uint32_t>(errno)};
    return PlaceFile(currentPath, target, false, u"");
}

FileError File::RenameOpen(std::u16string_view currentPath, std::u16string_view target) {
    if (!IsOpen()) return {FileError::Other, EBADF};
    return MoveWithoutReplacing(Native(currentPath), Native(target));
}

bool File::RemoveOpen(std::u16string_view path) { return IsOpen() && RemoveFile(path); }

FileFacts DescribeFile(std::u16string_view path, LinkCount) {
    FileFacts facts;
    const std::string native = Native(path);
    struct stat st{};
    if (::lstat(native.c_str(), &st) != 0) {
        facts.kind = errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
        if (facts.kind == FileKind::Other) facts.error = FromErrno(errno);
        return facts;
    }
    facts.kind = S_ISREG(st.st_mode) ? FileKind::Regular : S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other;
    // A device, FIFO or socket is refused as an open of one to read is.
    if (facts.kind == FileKind::Other) facts.error = kNotAFile;
    // The owner's write bit is what the read-only attribute shows; root may
    // write regardless, but a file so marked is still not to be replaced,
    // with the reason an unprivileged write would meet.
    const bool writable = ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) == 0;
    const int refusal = writable ? EACCES : errno;
    facts.readOnly = (st.st_mode & S_IWUSR) == 0 || !writable;
    if (facts.readOnly && facts.kind == FileKind::Regular) facts.error = FromErrno(refusal);
    facts.links = static_cast<std::uint32_t>(st.st_nlink);
    facts.lastWrite = FromTimespec(st.st_mtim);
    facts.ownedByUs = st.st_uid == ::geteuid();
    facts.ownerCanBeKept = facts.ownedByUs || ::geteuid() == 0;
    return facts;
}

std::optional<std::u16string> FinalPathOf(std::u16string_view path, FileError* error) {
    std::string current = Native(path);
    // As many links as the kernel itself follows before it calls it a loop.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st{};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return NameBytesToWide(current);
        char text[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), text, sizeof text);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) {
            ReportError(error, FromErrno(length < 0 ? errno : ENAMETOOLONG));
            return std::nullopt;
        }
        const std::string link(text, static_cast<std::size_t>(length));
        if (link[0] == '/') {
            current = link;
        } else {
            const std::size_t slash = current.rfind('/');
            current = slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
        }
    }
    ReportError(error, FromErrno(ELOOP));
    return std::nullopt;
}

std::uint32_t FileAttributes(std::u16string_view path) {
    struct stat st{};
    if (::stat(Native(path).c_str(), &st) != 0) return kInvalidAttributes;
    const std::u16string_view name = FileNameOf(path);
    return posix::AttributesOf(st.st_mode, !name.empty() && name[0] == u'.');
}

std::optional<FileTimes> GetFileTimes(std::u16string_view path) {
    struct statx sx{};
    if (::statx(AT_FDCWD, Native(path).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return std::nullopt;
    return TimesOf(sx);
}

std::optional<FileIdentity> IdentityOf(std::u16string_view path) {
    struct stat st{};
    if (::stat(Native(path).c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::uint32_t UnixMode(std::u16string_view path) {
    struct stat st{};
    if (::stat(Native(path).c_str(), &st) != 0) return 0;
    return st.st_mode;
}

}  // namespace seedcraft::platform
