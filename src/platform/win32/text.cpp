/*
 * Converts text between UTF-16 and the ANSI code page or UTF-8 through the two Windows converters.
 * Each conversion into a new string runs twice, once to measure and once to fill. Because the
 * converters count in int, oversized input gives an empty or absent result, except on the way to
 * UTF-8, where it is cut into pieces. WideToUtf8Length and WideToUtf8Into cut at the same places,
 * so the first gives the room the second needs.
 */
#include "platform/text.h"

#include <climits>
#include <cstring>

#include "platform/surrogates.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {
namespace {

std::u16string Decode(UINT codePage, DWORD flags, const char* bytes, int length, bool* ok) {
    *ok = true;
    // The converter reports a length of zero as an error, so empty input is answered here and
    // counts as a success.
    if (length == 0) return {};
    const int units = MultiByteToWideChar(codePage, flags, bytes, length, nullptr, 0);
    if (units <= 0) {
        *ok = false;
        return {};
    }
    std::u16string text(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(codePage, flags, bytes, length, reinterpret_cast<wchar_t*>(text.data()), units);
    return text;
}

// Empty input, text too long for int and a failed conversion all give an empty string, so callers
// can't tell them apart.
std::string Encode(UINT codePage, std::u16string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, 0, wide, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

}  // namespace

std::u16string AnsiToWide(const char* text) {
    if (text == nullptr) return {};
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(INT_MAX)) return {};
    bool ok = false;
    return Decode(CP_ACP, 0, text, static_cast<int>(length), &ok);
}

std::size_t WideToAnsi(std::u16string_view text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    // Drop whole characters from the end until the conversion fits, so a
    // multi-byte code page never leaves half a character or no terminator.
    // Every character takes at least one byte, so more than twice the room in
    // code units can never fit.
    std::size_t take = text.size() < 2 * size ? text.size() : 2 * size;
    // The cut may fall inside a surrogate pair. With size 1 and the units a, high, low, take
    // starts at 2, text[2] is the low half, and take drops to 1.
    if (take > 0 && take < text.size() && IsLowSurrogate(text[take])) --take;
    std::string bytes = Encode(CP_ACP, text.substr(0, take));
    // One byte is held back for the terminator. An empty prefix always fits, so with size 1 the
    // buffer ends up holding the terminator alone.
    while (bytes.size() > size - 1 && take > 0) {
        --take;
        if (take > 0 && IsLowSurrogate(text[take]) && IsHighSurrogate(text[take - 1])) {
            --take;
        }
        bytes = Encode(CP_ACP, text.substr(0, take));
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return bytes.size();
}

std::u16string Utf8ToWideLenient(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return {};
    bool ok = false;
    return Decode(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &ok);
}

std::optional<std::u16string> Utf8ToWideStrict(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    bool ok = false;
    // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail the conversion; without it, as in the
    // lenient form, bad sequences become U+FFFD.
    std::u16string text = Decode(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), &ok);
    if (!ok) return std::nullopt;
    return text;
}

namespace {

// The converter counts in int, so a large text goes through in pieces (never
// split inside a surrogate pair) instead of coming back empty.
constexpr std::size_t kPiece = std::size_t{1} << 28;

// A UTF-16 unit takes at most 3 UTF-8 bytes, so a full piece needs at most 805,306,368 bytes,
// which still fits in int. Raising kPiece has to keep that true.
std::size_t NextPiece(std::u16string_view text) {
    std::size_t take = text.size() < kPiece ? text.size() : kPiece;
    if (take < text.size() && IsHighSurrogate(text[take - 1])) --take;
    return take;
}

int Utf8Length(std::u16string_view piece, char* out, int room) {
    return WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(piece.data()),
                               static_cast<int>(piece.size()), out, room, nullptr, nullptr);
}

}  // namespace

std::string WideToUtf8(std::u16string_view text) {
    if (text.size() <= kPiece) return Encode(CP_UTF8, text);
    std::string out;
    while (!text.empty()) {
        const std::size_t take = NextPiece(text);
        out += Encode(CP_UTF8, text.substr(0, take));
        text.remove_prefix(take);
    }
    return out;
}

std::size_t WideToUtf8Length(std::u16string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        const std::size_t take = NextPiece(text);
        count += static_cast<std::size_t>(Utf8Length(text.substr(0, take), nullptr, 0));
        text.remove_prefix(take);
    }
    return count;
}

// No terminator is written. If the room left is too small for a piece, the converter returns 0 and
// the rest of the text is left out.
void WideToUtf8Into(std::u16string_view text, char* out, std::size_t count) {
    while (!text.empty() && count > 0) {
        const std::size_t take = NextPiece(text);
        const std::size_t room = count < static_cast<std::size_t>(INT_MAX) ? count : static_cast<std::size_t>(INT_MAX);
        const int written = Utf8Length(text.substr(0, take), out, static_cast<int>(room));
        if (written <= 0) return;
        out += written;
        count -= static_cast<std::size_t>(written);
        text.remove_prefix(take);
    }
}

}  // namespace seedcraft::platform

namespace seedcraft::platform {

std::u16string ReadableName(std::u16string_view name) { return std::u16string(name); }

bool HoldsStrayBytes(std::u16string_view) { return false; }

// Unpaired surrogates come out as the UTF-8 bytes of U+FFFD, so such text doesn't survive a round
// trip.
std::string TypedTextToBytes(std::u16string_view text) { return WideToUtf8(text); }

}  // namespace seedcraft::platform
