/*
 * Converts between UTF-8 and UTF-16 and checks UTF-8 for well-formedness. Decoding goes through
 * DecodeSequence, which reads one sequence and moves the index; the lenient form turns its -1 into
 * U+FFFD, the strict form gives up on it. Strict decoding and encoding each run in two passes, a
 * length count and then a conversion into a buffer of that size, so both passes of a pair must
 * classify input alike. Runs of ASCII take a shortcut of eight bytes or four units. Nothing here
 * keeps state between calls.
 */
#include "platform/common/utf8.h"

#include <cstdint>
#include <cstring>

#include "platform/common/byte_scan.h"
#include "platform/surrogates.h"

namespace seedcraft::platform::utf8 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Eight bytes, or four code units, all below 0x80: the fast path of plain text.
bool AsciiBytes(const char* p) {
    // Copied with memcpy because p may have any alignment. The caller must have checked that eight
    // bytes are left.
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}
bool AsciiUnits(const char16_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // Each 16-bit lane is tested against 0xFF80, so any bit from 7 up fails the block. The lanes
    // are all alike, which makes the result independent of byte order.
    return (word & 0xFF80FF80FF80FF80ull) == 0;
}

}  // namespace

// Requires i < s.size(), as the first byte is read unchecked. The lead byte fixes the length and
// the range of the second byte; that range alone rules out overlongs, surrogates and values above
// U+10FFFF, so the finished value needs no further test.
long DecodeSequence(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need;
    std::uint32_t cp;
    std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;       // no overlongs
        if (b0 == 0xED) hi = 0x9F;       // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;       // no overlongs
        if (b0 == 0xF4) hi = 0x8F;       // nothing above U+10FFFF
    } else {
        ++i;
        return -1;
    }
    std::size_t k = i + 1;
    for (int n = 0; n < need; ++n, ++k) {
        if (k >= s.size()) {
            i = k;
            return -1;
        }
        const std::uint8_t b = byte(k);
        // Only the second byte has the narrowed range; later ones are plain continuation bytes.
        const std::uint8_t min = n == 0 ? lo : 0x80;
        const std::uint8_t max = n == 0 ? hi : 0xBF;
        if (b < min || b > max) {
            // The offending byte is not consumed, since it may start a sequence of its own: E2 82
            // 41 gives -1 with i on 41, and the next call returns 'A'.
            i = k;
            return -1;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    i = k;
    return static_cast<long>(cp);
}

namespace {

// The UTF-16 units of one decoded sequence (-1: an ill-formed one) go to `put`.
template <typename Put>
void PutUnits(long cp, Put put) {
    if (cp < 0) {
        put(kReplacement);
    } else if (cp < 0x10000) {
        put(static_cast<char16_t>(cp));
    } else {
        // The 20 bits left are split in two halves of ten: U+1F600 leaves 0xF600, which gives D83D
        // and DE00.
        cp -= 0x10000;
        put(static_cast<char16_t>(0xD800 + (cp >> 10)));
        put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string DecodeLenient(std::string_view bytes) {
    std::u16string out;
    // An upper bound, so the string does not grow again: no sequence yields more units than it has
    // bytes (four bytes give two units, an ill-formed one takes at least one byte and gives one).
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) PutUnits(DecodeSequence(bytes, i), [&](char16_t u) { out.push_back(u); });
    return out;
}

std::optional<std::size_t> StrictDecodedLength(std::string_view bytes) {
    // Validates and counts, so ill-formed input costs no memory and the text
    // is allocated at its exact length.
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t units = 0;
    for (std::size_t i = 0; i < n;) {
        // The bound comes first, so the eight-byte load stays inside the text; the last few bytes
        // go one at a time.
        if (i + 8 <= n && AsciiBytes(p + i)) {
            i += 8;
            units += 8;
        } else if (static_cast<std::uint8_t>(p[i]) < 0x80) {
            ++i;
            ++units;
        } else {
            const long cp = DecodeSequence(bytes, i);
            if (cp < 0) return std::nullopt;
            units += cp >= 0x10000 ? 2 : 1;
        }
    }
    return units;
}

// `o` needs room for the count StrictDecodedLength gave for the same bytes. No bound is checked
// and no terminator is written.
void DecodeWellFormedInto(std::string_view bytes, char16_t* o) {
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n && AsciiBytes(p + i)) {
            for (int k = 0; k < 8; ++k) o[k] = static_cast<char16_t>(p[i + k]);
            o += 8;
            i += 8;
        } else if (static_cast<std::uint8_t>(p[i]) < 0x80) {
            *o++ = static_cast<char16_t>(p[i++]);
        } else {
            // Ill-formed bytes never reach here once StrictDecodedLength accepted them.
            PutUnits(DecodeSequence(bytes, i), [&](char16_t u) { *o++ = u; });
        }
    }
}

std::optional<std::u16string> DecodeStrict(std::string_view bytes) {
    const std::optional<std::size_t> units = StrictDecodedLength(bytes);
    // Empty input is not a failure: its length is 0, and an empty string comes back.
    if (!units) return std::nullopt;
    std::u16string out(*units, u'\0');
    DecodeWellFormedInto(bytes, out.data());
    return out;
}

// Must count exactly what EncodeInto writes, as Encode sizes its buffer by it; a change to one
// needs the same change in the other.
std::size_t EncodedLength(std::u16string_view text) {
    const char16_t* t = text.data();
    const std::size_t n = text.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n;) {
        if (i + 4 <= n && AsciiUnits(t + i)) {
            i += 4;
            count += 4;
            continue;
        }
        const char16_t c = t[i++];
        if (c < 0x80) {
            count += 1;
        } else if (c < 0x800) {
            count += 2;
        } else if (IsHighSurrogate(c) && i < n && IsLowSurrogate(t[i])) {
            ++i;
            count += 4;
        } else {
            count += 3;  // lone surrogates become U+FFFD, three bytes too
        }
    }
    return count;
}

void EncodeInto(std::u16string_view text, char* o) {
    const char16_t* t = text.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (i + 4 <= n && AsciiUnits(t + i)) {
            for (int k = 0; k < 4; ++k) o[k] = static_cast<char>(t[i + k]);
            o += 4;
            i += 4;
            continue;
        }
        std::uint32_t cp = t[i++];
        if (IsHighSurrogate(static_cast<char16_t>(cp)) && i < n && IsLowSurrogate(t[i])) {
            // Reverses the split into halves: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The low unit is consumed here too.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i++] - 0xDC00u);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Replaced before the length is chosen, so it takes the three-byte branch that
            // EncodedLength counted.
            cp = kReplacement;
        }
        if (cp < 0x80) {
            *o++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *o++ = static_cast<char>(0xC0 | (cp >> 6));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (cp >> 12));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (cp >> 18));
            *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
}

std::string Encode(std::u16string_view text) {
    std::string out(EncodedLength(text), '\0');
    EncodeInto(text, out.data());
    return out;
}

std::size_t BoundaryAtOrBefore(std::string_view bytes, std::size_t limit) {
    // The whole text is returned as it is, even if it ends in the middle of a sequence. This also
    // keeps bytes[cut] below in range.
    if (limit >= bytes.size()) return bytes.size();
    std::size_t cut = limit;
    // Step back over continuation bytes so the cut never splits a character.
    while (cut > 0 && (static_cast<std::uint8_t>(bytes[cut]) & 0xC0) == 0x80) --cut;
    // For 61 C3 A9 and a limit of 2, bytes[2] is a continuation byte, so the cut moves back to 1,
    // before the C3.
    return cut;
}

}  // namespace seedcraft::platform::utf8

namespace seedcraft::platform {

// The build picks the way: vectors compiled in directly, vectors if the processor turns out to
// have them, or the plain loop. All must give the same answer.
bool IsWellFormedUtf8(std::string_view text) {
#if defined(SC_VECTORS_INLINE)
    return byte_scan::sse2::IsWellFormedUtf8(text.data(), text.size());
#elif defined(SC_VECTORS_CHOSEN)
    if (byte_scan::UsesVectors()) return byte_scan::IsWellFormedUtf8Vector(text.data(), text.size());
    return utf8::IsWellFormedPlain(text);
#else
    return utf8::IsWellFormedPlain(text);
#endif
}

}  // namespace seedcraft::platform

namespace seedcraft::platform::utf8 {

// Accepts the same lead and second-byte ranges as DecodeSequence, so the two must change together.
// Empty text is well-formed.
bool IsWellFormedPlain(std::string_view text) {
    const char* data = text.data();
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    const std::size_t n = text.size();
    const auto continuation = [s](std::size_t k) { return (s[k] & 0xC0u) == 0x80u; };
    for (std::size_t i = 0; i < n;) {
        const unsigned lead = s[i];
        if (lead < 0x80u) {
            // Runs of ASCII are skipped sixteen bytes at a time; a text with
            // an accent every few words asks that after each one.
            i = byte_scan::NextNonAscii(data, i + 1, n);
        } else if (lead < 0xC2u) {
            return false;  // a continuation byte, or an overlong two-byte lead
        } else if (lead < 0xE0u) {
            // The bounds test stands before the reads, so a sequence cut off by the end of the
            // text is rejected without reading past it.
            if (i + 1 >= n || !continuation(i + 1)) return false;
            i += 2;
        } else if (lead < 0xF0u) {
            // No overlongs after E0, no surrogates after ED.
            const unsigned low = lead == 0xE0u ? 0xA0u : 0x80u, high = lead == 0xEDu ? 0x9Fu : 0xBFu;
            if (i + 2 >= n || s[i + 1] < low || s[i + 1] > high || !continuation(i + 2)) return false;
            i += 3;
        } else if (lead <= 0xF4u) {
            // No overlongs after F0, nothing above U+10FFFF after F4.
            const unsigned low = lead == 0xF0u ? 0x90u : 0x80u, high = lead == 0xF4u ? 0x8Fu : 0xBFu;
            if (i + 3 >= n || s[i + 1] < low || s[i + 1] > high || !continuation(i + 2) || !continuation(i + 3)) {
                return false;
            }
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace seedcraft::platform::utf8
