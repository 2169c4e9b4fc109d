// Numbers in boolean settings are read as the Windows C runtime's
// wcstol(text, nullptr, 10) reads them, so "2" or "-1" mean on and "abc" off.
#pragma once

#include <cstdint>
#include <string_view>

namespace seedcraft {

// Leading white space skipped, an optional sign, then decimal digits up to
// the first other character; no digits give 0. Windows' long is 32 bits, so
// values beyond it saturate at INT32_MIN / INT32_MAX as wcstol's do there.
std::int32_t ReadLeadingDecimal(std::u16string_view text);

}  // namespace seedcraft
