#include <cstdio>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/program.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {

namespace {

// The console's Ctrl+C handler runs on a thread of its own, maybe only just
// after the read it cut short has returned: this long is waited for it.
constexpr int kHandlerWaitMs = 200;

bool InterruptedMeanwhile() {
    for (int waited = 0; waited < kHandlerWaitMs; waited += 10) {
        if (InterruptRequested()) return true;
        Sleep(10);
    }
    return InterruptRequested();
}

}  // namespace

// A console, not any character device: _isatty also says yes for NUL, which
// a script redirects from so that nothing is asked.
bool StdinIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::u16string TypedTextToWide(std::string_view bytes) { return Utf8ToWideLenient(bytes); }

InputLine ReadInputLine() {
    if (InterruptRequested()) return {InputEnd::Interrupted, {}};
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode)) {
        // The console gives UTF-16 as typed, whatever its code page.
        std::u16string line;
        for (;;) {
            wchar_t c = 0;
            DWORD read = 0;
            if (!ReadConsoleW(input, &c, 1, &read, nullptr) || read == 0) {
                // Ctrl+C ends the read with nothing read.
                if (InterruptedMeanwhile()) return {InputEnd::Interrupted, {}};
                if (line.empty()) return {InputEnd::Ended, {}};
                break;
            }
            if (c == L'\n') break;
            if (c != L'\r') line.push_back(static_cast<char16_t>(c));
        }
        return {InputEnd::Line, line};
    }
    std::string line;
    if (!std::getline(std::cin, line)) return {InputEnd::Ended, {}};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return {InputEnd::Line, TypedTextToWide(line)};
}

void SetProcessEnvironment(std::u16string_view name, const std::optional<std::u16string>& value) {
    // Copied because a view need not end in the NUL that the call relies on.
    const std::wstring wideName(name.begin(), name.end());
    if (value) {
        const std::wstring wideValue(value->begin(), value->end());
        SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str());
    } else {
        // A null value removes the variable, which differs from setting it to an empty string.
        SetEnvironmentVariableW(wideName.c_str(), nullptr);
    }
}

}  // namespace seedcraft::platform
