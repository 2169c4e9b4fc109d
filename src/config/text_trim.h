// The one notion of blank the configuration file knows: spaces and tabs.
#pragma once

#include <string_view>

namespace seedcraft {

constexpr bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

constexpr std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace seedcraft
