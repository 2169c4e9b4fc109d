/*
 * Reads lines from standard input, whether typed at a console or redirected, and changes the
 * process's environment variables.
 */
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/program.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {

bool StdinIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

std::optional<std::u16string> ReadInputLine() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so a pipe or a file goes on to
    // std::getline below.
    if (input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode)) {
        // The console gives UTF-16 as typed, whatever its code page.
        std::u16string line;
        for (;;) {
            wchar_t c = 0;
            DWORD read = 0;
            if (!ReadConsoleW(input, &c, 1, &read, nullptr) || read == 0) {
                // Input that ends after some characters still counts as a line; only an end with
                // nothing collected gives no value. A bare Enter gives an empty string instead.
                if (line.empty()) return std::nullopt;
                break;
            }
            if (c == L'\n') break;
            if (c != L'\r') line.push_back(static_cast<char16_t>(c));
        }
        return line;
    }
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    // A line that ended in CR LF may still carry its CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Utf8ToWideLenient(line);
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
