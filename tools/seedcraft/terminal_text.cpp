/*
 * Converts raw bytes for display, whole or piece by piece. Feed gathers bytes until there are
 * enough to detect the encoding, then sends UTF-16 through Decode and hands other bytes straight
 * on. Finish has to come last, since a text shorter than the probe is still undecided and held
 * until then.
 */
#include "terminal_text.h"

#include "console.h"
#include "platform/common/utf8.h"

namespace seedcraft {

namespace {

// Whole units, and a high surrogate only when its partner is in view.
std::size_t WholeUnits(std::string_view bytes, bool bigEndian) {
    std::size_t length = bytes.size() & ~std::size_t{1};
    if (length >= 2) {
        // The byte that marks a surrogate is the unit's upper one: second to last in big-endian
        // order, last in little-endian.
        const unsigned char high = static_cast<unsigned char>(bytes[length - (bigEndian ? 2 : 1)]);
        if (high >= 0xD8 && high <= 0xDB) length -= 2;
    }
    return length;
}

}  // namespace

std::string Utf16ForTerminal(std::string_view bytes, TextEncoding encoding) {
    std::u16string text = Utf16BytesToText(bytes, encoding == TextEncoding::Utf16BigEndian);
    if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
    return platform::utf8::Encode(text);
}

std::string TerminalText::Feed(std::string_view bytes) {
    if (!decided_) {
        held_.append(bytes);
        if (held_.size() < kEncodingProbe) return std::string();
        decided_ = true;
        encoding_ = DetectTextEncoding(held_, true);
        std::string first;
        // Swapping empties held_ first, because Decode appends its argument there; otherwise the
        // probed bytes would come out twice.
        first.swap(held_);
        return IsUtf16(encoding_) ? Decode(first, false) : first;
    }
    return IsUtf16(encoding_) ? Decode(bytes, false) : std::string(bytes);
}

std::string TerminalText::Finish() {
    if (!decided_) {
        decided_ = true;
        encoding_ = DetectTextEncoding(held_, true);
        std::string first;
        first.swap(held_);
        return IsUtf16(encoding_) ? Decode(first, true) : first;
    }
    return IsUtf16(encoding_) ? Decode(std::string_view(), true) : std::string();
}

std::string TerminalText::Decode(std::string_view bytes, bool last) {
    held_.append(bytes);
    const std::size_t whole = last ? held_.size() : WholeUnits(held_, encoding_ == TextEncoding::Utf16BigEndian);
    std::u16string text = Utf16BytesToText(std::string_view(held_).substr(0, whole), encoding_ == TextEncoding::Utf16BigEndian);
    held_.erase(0, whole);
    // Only the very first decoded unit can be the mark; a later U+FEFF stays in the text.
    if (!markSeen_ && !text.empty()) {
        markSeen_ = true;
        if (text.front() == u'\uFEFF') text.erase(0, 1);
    }
    return platform::utf8::Encode(text);
}

}  // namespace seedcraft
