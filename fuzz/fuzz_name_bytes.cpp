// Any bytes as a name on disk: their text form gives them back exactly, holds
// no lone surrogate (a host could not keep it), and its readable form holds no
// held unit. The same input read as UTF-16 text: what it encodes to reads back
// as text that encodes to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/surrogates.h"

using namespace seedcraft;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckBytes(std::string_view bytes) {
    const std::u16string text = platform::NameBytesToWide(bytes);
    Require(platform::WideToNameBytes(text) == bytes);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (platform::IsHighSurrogate(text[i])) {
            Require(i + 1 < text.size() && platform::IsLowSurrogate(text[i + 1]));
            ++i;
        } else {
            Require(!platform::IsLowSurrogate(text[i]));
        }
    }
    for (const char16_t c : platform::ReadableName(text)) Require(!platform::IsHeldByte(c));
}

void CheckText(std::u16string_view text) {
    const std::string bytes = platform::WideToNameBytes(text);
    const std::u16string again = platform::NameBytesToWide(bytes);
    Require(platform::WideToNameBytes(again) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckBytes(bytes);
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    CheckText(text);
    return 0;
}
