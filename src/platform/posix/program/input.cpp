/*
 * Console input and environment changes on POSIX, converting between the UTF-8 of the system and
 * the UTF-16 used inside.
 */
#include <stdlib.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/program.h"

namespace seedcraft::platform {

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::optional<std::u16string> ReadInputLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    // getline removes only the LF, so a line that ended in CR LF still carries its CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Utf8ToWideLenient(line);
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
