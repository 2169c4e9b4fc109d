// A fixed moment and environment for the expansion tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "variables/snapshot.h"

namespace test {

using namespace std::string_view_literals;

// 2024-03-05 14:07:09.042, a Tuesday.
inline constexpr SystemTime kTuesday{2024, 3, 2, 5, 14, 7, 9, 42};

inline SnapshotRef SnapshotOf(std::u16string_view block, const SystemTime& time = kTuesday) {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->localTime = time;
    snapshot->environment = std::make_shared<const EnvironmentMap>(ParseEnvironmentBlock(block));
    return snapshot;
}

// Lower-case names on purpose: lookups must fold ASCII case.
inline constexpr std::u16string_view kBlock =
    u"USERNAME=ann\0"
    u"a=alpha\0"
    u"Empty=\0"
    u"Slashy=a/b:c\0"
    u"Dollar=$YYYY\0"
    u"Percent=%USERNAME%\0"
    u"\0"sv;

}  // namespace test
