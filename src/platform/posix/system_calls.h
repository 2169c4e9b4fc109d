// The system calls of the file functions, each behind a function of its own
// so that a test-only build can make any one of them fail as the kernel
// would (common/file_fault_points.h). In the shipped build each is the call
// itself.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/common/file_fault_points.h"

namespace seedcraft::platform::posix::sys {

// True, with errno set, when this call is to fail.
inline bool Fails(FileCall call, std::intptr_t handle = -1) {
    const FileFault fault = FileFaultAt(call, handle);
    if (fault.effect != FileFault::Effect::Fail) return false;
    errno = static_cast<int>(fault.code);
    return true;
}

inline int Open(const char* path, int flags, mode_t mode = 0) {
    return Fails(FileCall::Open) ? -1 : ::open(path, flags, mode);
}

inline ssize_t Read(int fd, void* buffer, std::size_t size) {
    return Fails(FileCall::Read, fd) ? -1 : ::read(fd, buffer, size);
}

inline ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
    return Fails(FileCall::Read, fd) ? -1 : ::pread(fd, buffer, size, offset);
}

inline ssize_t Write(int fd, const void* buffer, std::size_t size) {
    const FileFault fault = FileFaultAt(FileCall::Write, fd);
    if (fault.effect == FileFault::Effect::Fail) {
        errno = static_cast<int>(fault.code);
        return -1;
    }
    if (fault.effect == FileFault::Effect::ShortWrite && size > 1) size /= 2;
    return ::write(fd, buffer, size);
}

inline ssize_t CopyFileRange(int from, int to, std::size_t size) {
    return Fails(FileCall::KernelCopy, to) ? -1 : ::copy_file_range(from, nullptr, to, nullptr, size, 0);
}

inline int Fsync(int fd) { return Fails(FileCall::Flush, fd) ? -1 : ::fsync(fd); }

inline int Rename(const char* from, const char* to) { return Fails(FileCall::Rename) ? -1 : ::rename(from, to); }
inline int RenameNoReplace(const char* from, const char* to) {
    return Fails(FileCall::Rename) ? -1 : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
inline int Link(const char* from, const char* to) { return Fails(FileCall::Rename) ? -1 : ::link(from, to); }

inline int Unlink(const char* path) { return Fails(FileCall::Remove) ? -1 : ::unlink(path); }

inline int Ftruncate(int fd, off_t length) { return Fails(FileCall::Truncate, fd) ? -1 : ::ftruncate(fd, length); }

inline int Fallocate(int fd, int mode, off_t offset, off_t length) {
    return Fails(FileCall::Reserve, fd) ? -1 : ::fallocate(fd, mode, offset, length);
}

inline int Flock(int fd, int operation) { return Fails(FileCall::Lock, fd) ? -1 : ::flock(fd, operation); }

inline int Close(int fd) {
    if (Fails(FileCall::Close, fd)) {
        // A close that reports an error has still let the descriptor go.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return ::close(fd);
}

inline DIR* OpenDir(const char* path) { return Fails(FileCall::Enumerate) ? nullptr : ::opendir(path); }
inline dirent* ReadDir(DIR* dir) { return Fails(FileCall::Enumerate) ? nullptr : ::readdir(dir); }

}  // namespace seedcraft::platform::posix::sys
