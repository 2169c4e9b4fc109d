#include <io.h>

#include <csignal>
#include <cstdio>

#include "platform/program.h"
#include "platform/win32/windows_includes.h"

namespace platform {
namespace {

volatile std::sig_atomic_t requested = 0;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (requested != 0) return FALSE;  // the default handler ends the program
    requested = 1;
    return TRUE;
}

}  // namespace

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

InterruptGuard::InterruptGuard() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

InterruptGuard::~InterruptGuard() { SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }

bool InterruptRequested() { return requested != 0; }

}  // namespace platform
