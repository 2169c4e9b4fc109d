#include "console.h"

#include <cstdio>

#include "platform/common/utf8.h"
#include "platform/platform.h"

namespace seedcraft {

// A name whose bytes are not UTF-8 shows each stray byte as \xE9, which any
// terminal and any JSON reader can show.
std::string ToUtf8(std::u16string_view text) { return platform::utf8::Encode(platform::ReadableName(text)); }
std::u16string FromUtf8(std::string_view bytes) { return platform::utf8::DecodeLenient(bytes); }
std::string Quoted(std::u16string_view text) { return "'" + ToUtf8(text) + "'"; }

void Out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
void Out(std::u16string_view text) { Out(std::string_view(ToUtf8(text))); }

void Err(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
void Err(std::u16string_view text) { Err(std::string_view(ToUtf8(text))); }

}  // namespace seedcraft
