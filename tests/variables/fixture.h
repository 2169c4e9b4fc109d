// A fixed moment and environment for the expansion tests.
#pragma once

#include <string_view>

#include "support/snapshot_builder.h"

namespace seedcraft::test {

using namespace std::string_view_literals;

// Lower-case names on purpose: lookups must fold ASCII case.
inline constexpr std::u16string_view kBlock =
    u"USERNAME=ann\0"
    u"a=alpha\0"
    u"Empty=\0"
    u"Slashy=a/b:c\0"
    u"Dollar=$YYYY\0"
    u"Percent=%USERNAME%\0"
    u"\0"sv;

}  // namespace seedcraft::test
