/*
 * Works out the encoding of a template from its first bytes and turns whole texts into UTF-16
 * units. DecodeTemplateText is strict: it detects the encoding, drops the mark and gives nothing
 * for malformed UTF-16. Utf16BytesToText takes the byte order from its caller and replaces
 * malformed units instead. Both copy through UnitsOf, which ignores an odd last byte, so each of
 * them deals with that byte itself.
 */
#include "variables/text_encoding.h"

#include <cstring>

#include "platform/common/utf16.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";
// The length is given because a view built from the literal alone would end at its first zero byte
// and equal the UTF-16 mark.
constexpr std::string_view kUtf32LittleEndianMark{"\xFF\xFE\0\0", 4};

std::u16string UnitsOf(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    if (platform::utf16::NeedsSwap(bigEndian)) platform::utf16::SwapBytes(units.data(), units.size());
    return units;
}

}  // namespace

TextEncoding DetectTextEncoding(std::string_view start, bool utf16) {
    if (!utf16) return TextEncoding::Utf8;
    if (start.substr(0, 2) == kBigEndianMark) return TextEncoding::Utf16BigEndian;
    // A text of just FF FE is shorter than the UTF-32 mark, so it differs from it and counts as
    // UTF-16.
    if (start.substr(0, 2) == kLittleEndianMark && start.substr(0, 4) != kUtf32LittleEndianMark) {
        return TextEncoding::Utf16LittleEndian;
    }
    return TextEncoding::Utf8;
}

std::string_view ByteOrderMark(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf16LittleEndian: return kLittleEndianMark;
        case TextEncoding::Utf16BigEndian: return kBigEndianMark;
        case TextEncoding::Utf8: break;
    }
    return kUtf8Mark;
}

std::optional<std::u16string> DecodeTemplateText(std::string_view bytes, bool utf16) {
    const TextEncoding encoding = DetectTextEncoding(bytes.substr(0, kEncodingProbe), utf16);
    if (encoding == TextEncoding::Utf8) {
        if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) bytes.remove_prefix(kUtf8Mark.size());
        return platform::Utf8ToWideStrict(bytes);
    }
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units = UnitsOf(bytes.substr(2), encoding == TextEncoding::Utf16BigEndian);
    if (platform::utf16::FirstLoneSurrogate(units) != units.size()) return std::nullopt;
    if (!units.empty() && platform::IsHighSurrogate(units.back())) return std::nullopt;
    return units;
}

std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian) {
    std::u16string text = UnitsOf(bytes, bigEndian);
    // Each round resumes after the unit just replaced: in "A", DC00, "B" the first round replaces
    // unit 1, the second starts at 2, finds none and stops.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t lone = platform::utf16::FirstLoneSurrogate(std::u16string_view(text).substr(i));
        if (i + lone == text.size()) break;
        i += lone;
        text[i] = u'\uFFFD';
    }
    if (!text.empty() && platform::IsHighSurrogate(text.back())) text.back() = u'\uFFFD';
    if (bytes.size() % 2 != 0) text.push_back(u'\uFFFD');
    return text;
}

}  // namespace seedcraft
