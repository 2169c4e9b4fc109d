#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/posix/scoped_descriptor.h"
#include "platform/program.h"

namespace seedcraft::platform {
namespace {

// One descriptor pointed elsewhere for the life of this object, then put back.
class Redirection {
public:
    Redirection(int fd, int to) : fd_(fd), saved_(::dup(fd)) {
        if (saved_ && ::dup2(to, fd) < 0) saved_.reset();
    }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;
    ~Redirection() {
        if (saved_) ::dup2(saved_.get(), fd_);
    }

private:
    int fd_;
    posix::ScopedDescriptor saved_;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string ReadFrom(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
    return bytes;
}

}  // namespace

// Without a window system a plug-in's box is the terminal: "[caption]", the
// text, and a wait for Enter when standard input is one. Standard error goes
// to a file and standard input comes from nowhere while `action` runs, so the
// box neither shows nor waits, and its text is read back.
std::optional<std::u16string> CaptureMessageBox(const std::function<void()>& action) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    const posix::ScopedDescriptor nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!file || !nothing) {
        action();
        return std::nullopt;
    }
    {
        std::fflush(stderr);
        const Redirection input(STDIN_FILENO, nothing.get());
        const Redirection error(STDERR_FILENO, ::fileno(file.get()));
        action();
        std::fflush(stderr);
    }
    std::string bytes = ReadFrom(file.get());
    if (bytes.empty() || bytes.front() != '[') return std::nullopt;
    const std::size_t header = bytes.find("]\n");
    if (header == std::string::npos) return std::nullopt;
    bytes.erase(0, header + 2);
    if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
    return Utf8ToWideLenient(bytes);
}

}  // namespace seedcraft::platform
