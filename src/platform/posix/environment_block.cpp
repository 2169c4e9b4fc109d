#include <cstring>

#include "platform/platform.h"

extern "C" char** environ;

namespace platform {

std::optional<std::u16string> EnvironmentBlock() {
    if (environ == nullptr) return std::nullopt;
    std::u16string block;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An empty string would end the block early; it holds no variable anyway.
        if (**entry == '\0') continue;
        block += Utf8ToWideLenient(std::string_view(*entry, std::strlen(*entry)));
        block.push_back(u'\0');
    }
    block.push_back(u'\0');
    return block;
}

}  // namespace platform
