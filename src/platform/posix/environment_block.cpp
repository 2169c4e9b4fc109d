/*
 * Joins the process environment into one UTF-16 block of NUL-terminated NAME=value strings, adding
 * a USERNAME entry from the login name when the environment has none.
 */
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/environment.h"
#include "platform/text.h"

extern "C" char** environ;

namespace seedcraft::platform {

std::optional<std::u16string> EnvironmentBlock() {
    if (environ == nullptr) return std::nullopt;
    std::u16string block;
    bool hasUserName = false;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An empty string would end the block early; it holds no variable anyway.
        if (**entry == '\0') continue;
        const std::u16string variable = Utf8ToWideLenient(std::string_view(*entry, std::strlen(*entry)));
        // The name is matched in any ASCII case, so UserName=x prevents a second entry.
        hasUserName = hasUserName || EqualsAsciiNoCase(variable.substr(0, variable.find(u'=')), u"USERNAME");
        block += variable;
        block.push_back(u'\0');
    }
    if (!hasUserName) {
        if (const std::optional<std::u16string> user = ReadEnvironmentVariable(u"USERNAME")) {
            block += u"USERNAME=" + *user;
            block.push_back(u'\0');
        }
    }
    // This extra NUL ends the block: A=1 and B=2 give A=1, NUL, B=2, NUL, NUL.
    block.push_back(u'\0');
    return block;
}

}  // namespace seedcraft::platform
