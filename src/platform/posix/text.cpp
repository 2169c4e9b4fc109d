// The native build's ANSI code page is UTF-8.
#include "platform/text.h"

#include <cstring>

#include "platform/common/utf8.h"

namespace platform {

std::u16string AnsiToWide(const char* text) {
    if (text == nullptr) return {};
    return utf8::DecodeLenient(std::string_view(text, std::strlen(text)));
}

std::size_t WideToAnsi(std::u16string_view text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    const std::string bytes = utf8::Encode(text);
    const std::size_t count = utf8::BoundaryAtOrBefore(bytes, size - 1);
    std::memcpy(buffer, bytes.data(), count);
    buffer[count] = '\0';
    return count;
}

std::u16string Utf8ToWideLenient(std::string_view bytes) { return utf8::DecodeLenient(bytes); }
std::optional<std::u16string> Utf8ToWideStrict(std::string_view bytes) { return utf8::DecodeStrict(bytes); }
std::string WideToUtf8(std::u16string_view text) { return utf8::Encode(text); }

std::size_t WideToUtf8Length(std::u16string_view text) { return utf8::EncodedLength(text); }
void WideToUtf8Into(std::u16string_view text, char* out, std::size_t) { utf8::EncodeInto(text, out); }

}  // namespace platform
