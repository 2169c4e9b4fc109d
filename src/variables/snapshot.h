// Time and environment frozen at one moment, shared read-only by a listing,
// the registry entries it made and the copies made from them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ascii_case.h"
#include "platform/platform.h"

namespace seedcraft {

using EnvironmentMap = std::map<std::u16string, std::u16string, platform::AsciiNoCaseLess>;

struct Snapshot {
    platform::LocalTime localTime;
    std::uint64_t utcNow = 0;
    // Shared between snapshots taken while the environment stayed the same.
    std::shared_ptr<const EnvironmentMap> environment;
};

using SnapshotRef = std::shared_ptr<const Snapshot>;

// The clock readings that a text's dates and times come from: the local
// wall-clock time, and the same moment in UTC for a date form that asks for it.
struct Moment {
    platform::LocalTime localTime;
    std::uint64_t utcNow = 0;
};

inline Moment MomentOf(const Snapshot& snapshot) { return {snapshot.localTime, snapshot.utcNow}; }

SnapshotRef CaptureSnapshot();

// The environment map of a Windows-style block ("name=value\0...\0\0").
EnvironmentMap ParseEnvironmentBlock(std::u16string_view block);

// Answers environment-variable names; may be empty (knows no name).
using VariableResolver = std::function<bool(const std::u16string& name, std::u16string& value)>;

VariableResolver MakeVariableResolver(SnapshotRef snapshot);

}  // namespace seedcraft
