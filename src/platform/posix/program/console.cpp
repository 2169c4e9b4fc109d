#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "platform/program.h"

namespace seedcraft::platform {
namespace {

volatile std::sig_atomic_t requested = 0;
struct sigaction previous;
sigset_t previousMask;
bool installed = false;

constexpr int kPressesThatEnd = 3;

void OnInterrupt(int) {
    if (requested + 1 >= kPressesThatEnd) {
        // sigaction and raise are safe in a signal handler.
        sigaction(SIGINT, &previous, nullptr);
        raise(SIGINT);
        return;
    }
    requested = requested + 1;
}

}  // namespace

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void UseUtf8Console() {}

void UseBinaryStdout() {}

void KeepRunningOnClosedPipe() { signal(SIGPIPE, SIG_IGN); }

bool IsClosedPipe(std::uint32_t code) { return code == EPIPE; }

InterruptGuard::InterruptGuard() {
    // A program started with Ctrl+C ignored (in the background) keeps ignoring it.
    sigaction(SIGINT, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action{};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a read of the plug-in interrupted by Ctrl+C must not
    // turn into a read error; the abort comes through the progress answer.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    // A Ctrl+C held back until now arrives here and aborts before the copy starts.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, &previousMask);
    installed = true;
}

InterruptGuard::~InterruptGuard() {
    if (!installed) return;
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGINT, &previous, nullptr);
    installed = false;
}

bool InterruptRequested() { return requested != 0; }

}  // namespace seedcraft::platform
