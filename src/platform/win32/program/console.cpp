#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>

#include "platform/program.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {
namespace {

constexpr int kPressesThatEnd = 3;
// Console events arrive on a thread of their own.
std::atomic<int> requested{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    // fetch_add gives the count before this press: the first two are swallowed, the third makes 2
    // + 1 >= 3.
    if (requested.fetch_add(1) + 1 >= kPressesThatEnd) return FALSE;  // the default handler ends the program
    return TRUE;
}

}  // namespace

// A console, not any character device (_isatty also says yes for NUL).
bool StderrIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
bool StdoutIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

void UseBinaryStdout() {
    // Text already buffered must go out under the old mode, before line-end translation stops.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

void KeepRunningOnClosedPipe() {}

bool IsClosedPipe(std::uint32_t code) { return code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA; }

InterruptGuard::InterruptGuard() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

InterruptGuard::~InterruptGuard() { SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }

bool InterruptRequested() { return requested.load() != 0; }

}  // namespace seedcraft::platform
