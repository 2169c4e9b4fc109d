// The owner of a file descriptor, so that no way out of a function, an
// exception's included, leaves one open.
#pragma once

#include <unistd.h>

namespace seedcraft::platform::posix {

class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int fd = -1) : fd_(fd) {}
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    ~ScopedDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Hands the descriptor on; this owns none afterwards.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace seedcraft::platform::posix
