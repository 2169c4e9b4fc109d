// Time and environment frozen at one moment, shared read-only by a listing,
// the registry entries it made and the copies made from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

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

// The most bytes a "%" name can take in UTF-8 and still name a variable of
// `environment`: a longer one is known not to resolve.
std::size_t LongestVariableNameBytes(const EnvironmentMap& environment);
// The same in UTF-16 units.
std::size_t LongestVariableNameUnits(const EnvironmentMap& environment);

// Answers environment-variable names; may be empty (knows no name).
using VariableResolver = std::function<bool(const std::u16string& name, std::u16string& value)>;

// The resolver of a snapshot's environment (names compared with ASCII case
// folded). An engine handed one as its VariableResolver may look names up
// itself (VariableResolver::target), with no copy of the name or the value,
// and may answer a name met again as it was answered before.
class SnapshotVariables {
public:
    explicit SnapshotVariables(SnapshotRef snapshot);

    bool operator()(const std::u16string& name, std::u16string& value) const;
    // The value of `name`; null when it has none.
    const std::u16string* Find(std::u16string_view name) const;
    // No longer name has a value.
    std::size_t longestName() const { return longest_; }

private:
    SnapshotRef snapshot_;
    std::size_t longest_ = 0;
};

// A SnapshotVariables.
VariableResolver MakeVariableResolver(SnapshotRef snapshot);

}  // namespace seedcraft
