#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "platform/program.h"

namespace seedcraft::platform {

namespace {

// How often a wait for input looks whether Ctrl+C was pressed: a signal that
// lands just before the wait begins interrupts nothing.
constexpr int kLookEveryMs = 100;

// Bytes read past the line handed out last: a pipe hands over many at once.
std::string pending;
bool inputEnded = false;

}  // namespace

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::u16string TypedTextToWide(std::string_view bytes) { return NameBytesToWide(bytes); }

InputLine ReadInputLine() {
    for (;;) {
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos || (inputEnded && !pending.empty())) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end == std::string::npos ? pending.size() : end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return {InputEnd::Line, TypedTextToWide(line)};
        }
        if (inputEnded) return {InputEnd::Ended, {}};
        if (InterruptRequested()) return {InputEnd::Interrupted, {}};
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // Ctrl+C makes the wait return early (a poll is never restarted).
        const int ready = poll(&input, 1, kLookEveryMs);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        char buffer[4096];
        const ssize_t got = ready < 0 ? -1 : read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            inputEnded = true;
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

void SetProcessEnvironment(std::u16string_view name, const std::optional<std::u16string>& value) {
    const std::string narrow = WideToUtf8(name);
    if (value) {
        setenv(narrow.c_str(), WideToUtf8(*value).c_str(), 1);
    } else {
        unsetenv(narrow.c_str());
    }
}

}  // namespace seedcraft::platform
