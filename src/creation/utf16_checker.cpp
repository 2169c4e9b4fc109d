#include "creation/utf16_checker.h"

#include <cstring>

#include "platform/common/utf16.h"

namespace seedcraft {

bool Utf16Checker::Feed(std::u16string_view units) {
    if (bad_ || units.empty()) return !bad_;
    if (heldHigh_ != 0) {
        heldHigh_ = 0;
        if (!platform::IsLowSurrogate(units.front())) return !(bad_ = true);
        units.remove_prefix(1);
    }
    const std::size_t lone = platform::utf16::FirstLoneSurrogate(units);
    if (lone != units.size()) return !(bad_ = true);
    if (!units.empty() && platform::IsHighSurrogate(units.back())) heldHigh_ = units.back();
    return true;
}

bool Utf16Checker::FeedBytes(std::string_view bytes) {
    // A few units at a time through a small buffer: this watches a stream
    // that is written, so it is never the hot path.
    char16_t units[256];
    std::size_t count = 0;
    const bool swap = platform::utf16::NeedsSwap(bigEndian_);
    const auto flush = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            if (swap) platform::utf16::SwapBytes(&units[i], 1);
            if (units[i] == 0) nulSeen_ = true;
        }
        const bool good = Feed(std::u16string_view(units, count));
        count = 0;
        return good;
    };
    for (const char c : bytes) {
        if (!oddByteHeld_) {
            oddByte_ = static_cast<unsigned char>(c);
            oddByteHeld_ = true;
            continue;
        }
        oddByteHeld_ = false;
        // The unit as its bytes lie in memory; flush() puts it in order.
        const unsigned char pair[2] = {oddByte_, static_cast<unsigned char>(c)};
        std::memcpy(&units[count++], pair, 2);
        if (count == 256 && !flush()) return false;
    }
    return flush();
}

bool Utf16Checker::Finish() {
    if (heldHigh_ != 0 || oddByteHeld_) bad_ = true;
    heldHigh_ = 0;
    oddByteHeld_ = false;
    return !bad_;
}

}  // namespace seedcraft
