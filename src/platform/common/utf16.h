// UTF-16 as bytes in a file: either byte order, and the one rule of
// well-formed text (every surrogate in a pair). Inline: the content path asks
// about every chunk.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/common/byte_scan.h"
#include "platform/surrogates.h"

namespace seedcraft::platform::utf16 {

// Units read as bytes of the other order, or to be written so, in place.
inline void SwapBytes(char16_t* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>((units[i] >> 8) | (units[i] << 8));
}

// Whether units in `bigEndian` order must be swapped to be the machine's own.
inline bool NeedsSwap(bool bigEndian) { return bigEndian != (std::endian::native == std::endian::big); }

// The first unit of `units` that is half of no pair; units.size() when every
// surrogate is paired. A high surrogate that ends `units` counts as paired:
// what follows decides.
inline std::size_t FirstLoneSurrogate(std::u16string_view units) {
    const std::size_t n = units.size();
    // Text without surrogates is skipped eight units at a time.
    for (std::size_t i = byte_scan::NextSurrogate16(units.data(), 0, n); i < n;
         i = byte_scan::NextSurrogate16(units.data(), i, n)) {
        if (IsLowSurrogate(units[i])) return i;
        if (i + 1 == n) break;
        if (!IsLowSurrogate(units[i + 1])) return i;
        i += 2;
    }
    return n;
}

}  // namespace seedcraft::platform::utf16
