// The native build's ANSI code page is the file system's bytes: UTF-8 where it
// is well-formed, held bytes where it is not.
#include "platform/text.h"

#include <cstdint>
#include <cstring>

#include "platform/common/utf8.h"
#include "platform/surrogates.h"

namespace seedcraft::platform {
namespace {

// Bytes of the one character that starts at `i`, and its units.
std::size_t CharacterBytes(std::u16string_view text, std::size_t i, std::size_t& units) {
    const char16_t c = text[i];
    units = 1;
    if (c < 0x80 || IsHeldByte(c)) return 1;
    if (c < 0x800) return 2;
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        units = 2;
        return 4;
    }
    return 3;  // a lone surrogate too, as U+FFFD
}

}  // namespace

std::u16string NameBytesToWide(std::string_view bytes) {
    // Most names are ASCII: each byte is its own unit, nothing to decode.
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    std::u16string out(ascii, u'\0');
    for (std::size_t k = 0; k < ascii; ++k) out[k] = static_cast<unsigned char>(bytes[k]);
    if (ascii == bytes.size()) return out;
    out.reserve(bytes.size());
    for (std::size_t i = ascii; i < bytes.size();) {
        const std::size_t start = i;
        const long cp = utf8::DecodeSequence(bytes, i);
        if (cp >= 0 && !(cp <= 0xFFFF && IsHeldByte(static_cast<char16_t>(cp)))) {
            if (cp < 0x10000) {
                out.push_back(static_cast<char16_t>(cp));
            } else {
                out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            }
            continue;
        }
        // Every byte of an ill-formed run is 0x80 or above, and so is every
        // byte of a sequence that spells a held byte.
        for (std::size_t k = start; k < i; ++k) {
            out.push_back(static_cast<char16_t>(kHeldByteBase + static_cast<std::uint8_t>(bytes[k])));
        }
    }
    return out;
}

std::string WideToNameBytes(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t plain = 0;  // start of the run that UTF-8 encodes as it is
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsHeldByte(text[i])) continue;
        out += utf8::Encode(text.substr(plain, i - plain));
        out.push_back(static_cast<char>(text[i] - kHeldByteBase));
        plain = i + 1;
    }
    out += utf8::Encode(text.substr(plain));
    return out;
}

bool HoldsStrayBytes(std::u16string_view text) {
    for (const char16_t c : text) {
        if (IsHeldByte(c)) return true;
    }
    return false;
}

std::string TypedTextToBytes(std::u16string_view text) { return WideToNameBytes(text); }

std::u16string ReadableName(std::u16string_view name) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(name.size());
    for (const char16_t c : name) {
        if (!IsHeldByte(c)) {
            out.push_back(c);
            continue;
        }
        const unsigned byte = c - kHeldByteBase;
        out += u"\\x";
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    return out;
}

std::u16string AnsiToWide(const char* text) {
    if (text == nullptr) return {};
    return NameBytesToWide(std::string_view(text, std::strlen(text)));
}

std::size_t WideToAnsi(std::u16string_view text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    const std::string bytes = WideToNameBytes(text);
    // The cut falls between characters; a held byte is one on its own.
    std::size_t count = 0;
    for (std::size_t i = 0, units = 0; i < text.size(); i += units) {
        const std::size_t length = CharacterBytes(text, i, units);
        if (count + length > size - 1) break;
        count += length;
    }
    std::memcpy(buffer, bytes.data(), count);
    buffer[count] = '\0';
    return count;
}

std::u16string Utf8ToWideLenient(std::string_view bytes) { return utf8::DecodeLenient(bytes); }
std::optional<std::u16string> Utf8ToWideStrict(std::string_view bytes) { return utf8::DecodeStrict(bytes); }
std::string WideToUtf8(std::u16string_view text) { return utf8::Encode(text); }

std::size_t WideToUtf8Length(std::u16string_view text) { return utf8::EncodedLength(text); }
void WideToUtf8Into(std::u16string_view text, char* out, std::size_t) { utf8::EncodeInto(text, out); }

}  // namespace seedcraft::platform
