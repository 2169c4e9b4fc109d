#include <fcntl.h>
#include <io.h>

#include <csignal>
#include <cstdio>
#include <mutex>

#include "platform/program.h"
#include "platform/win32/windows_includes.h"

namespace platform {
namespace {

volatile std::sig_atomic_t requested = 0;
// Console events arrive on a thread of their own; holding this keeps them waiting.
std::mutex held;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    const std::lock_guard<std::mutex> lock(held);
    if (requested != 0) return FALSE;  // the default handler ends the program
    requested = 1;
    return TRUE;
}

}  // namespace

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

void UseBinaryStdout() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

InterruptGuard::InterruptGuard() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

InterruptGuard::~InterruptGuard() { SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }

bool InterruptRequested() { return requested != 0; }

InterruptsHeld::InterruptsHeld() { held.lock(); }

InterruptsHeld::~InterruptsHeld() { held.unlock(); }

}  // namespace platform
