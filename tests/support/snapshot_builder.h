// A snapshot made to order instead of captured: a fixed moment and the
// environment a test names. Unset parts stay fixed too: a Tuesday in March
// 2024, an hour ahead of UTC, an empty environment.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "variables/snapshot.h"

namespace seedcraft::test {

// 2024-03-05 14:07:09.042, a Tuesday.
inline constexpr platform::LocalTime kTuesday{2024, 3, 2, 5, 14, 7, 9, 42};
// The same moment where local time is an hour ahead of UTC: 13:07:09.042 UTC.
inline constexpr std::uint64_t kTuesdayUtc = 133541176290420000ull;
inline constexpr Moment kTuesdayMoment{kTuesday, kTuesdayUtc};

class SnapshotBuilder {
public:
    SnapshotBuilder& LocalTime(const platform::LocalTime& time) {
        snapshot_.localTime = time;
        return *this;
    }
    SnapshotBuilder& UtcNow(std::uint64_t fileTime) {
        snapshot_.utcNow = fileTime;
        return *this;
    }
    SnapshotBuilder& Environment(EnvironmentMap environment) {
        snapshot_.environment = std::make_shared<const EnvironmentMap>(std::move(environment));
        return *this;
    }
    // A Windows-style block: "name=value\0...\0\0".
    SnapshotBuilder& EnvironmentBlock(std::u16string_view block) { return Environment(ParseEnvironmentBlock(block)); }

    SnapshotRef Build() const {
        auto snapshot = std::make_shared<Snapshot>(snapshot_);
        if (snapshot->environment == nullptr) snapshot->environment = std::make_shared<const EnvironmentMap>();
        return snapshot;
    }

private:
    Snapshot snapshot_{kTuesday, kTuesdayUtc, nullptr};
};

}  // namespace seedcraft::test
