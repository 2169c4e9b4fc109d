#include "variables/snapshot.h"

#include <algorithm>
#include <utility>

#include "variables/environment_cache.h"

namespace seedcraft {

EnvironmentMap ParseEnvironmentBlock(std::u16string_view block) {
    EnvironmentMap environment;
    std::size_t pos = 0;
    while (pos < block.size()) {
        std::size_t end = block.find(u'\0', pos);
        if (end == std::u16string_view::npos) end = block.size();
        if (end == pos) break;  // the empty string that ends the block
        const std::u16string_view entry = block.substr(pos, end - pos);
        pos = end + 1;

        // An entry with an empty name ("=C:=C:\") is one of the hidden
        // per-drive entries, not a variable.
        const std::size_t equals = entry.find(u'=');
        if (equals == std::u16string_view::npos || equals == 0) continue;
        const std::u16string_view name = entry.substr(0, equals);
        // The first of several spellings of one name wins.
        const auto at = environment.lower_bound(name);
        if (at != environment.end() && !environment.key_comp()(name, at->first)) continue;
        environment.emplace_hint(at, std::u16string(name), std::u16string(entry.substr(equals + 1)));
    }
    return environment;
}

SnapshotRef CaptureSnapshot() {
    auto snapshot = std::make_shared<Snapshot>();
    // Two separate readings, local time first.
    snapshot->localTime = platform::LocalTimeNow();
    snapshot->utcNow = platform::UtcNowFileTime();
    snapshot->environment = SharedEnvironmentMap(platform::EnvironmentBlock());
    return snapshot;
}

std::size_t LongestVariableNameBytes(const EnvironmentMap& environment) {
    std::size_t longest = 0;
    for (const auto& [name, value] : environment) longest = std::max(longest, platform::WideToUtf8Length(name));
    return longest;
}

std::size_t LongestVariableNameUnits(const EnvironmentMap& environment) {
    std::size_t longest = 0;
    for (const auto& [name, value] : environment) longest = std::max(longest, name.size());
    return longest;
}

SnapshotVariables::SnapshotVariables(SnapshotRef snapshot) : snapshot_(std::move(snapshot)) {
    if (snapshot_ && snapshot_->environment) longest_ = LongestVariableNameUnits(*snapshot_->environment);
}

const std::u16string* SnapshotVariables::Find(std::u16string_view name) const {
    // A name longer than every variable's is answered without a lookup: a
    // "%" that a text uses as a plain sign often opens a long one.
    if (!snapshot_ || !snapshot_->environment || name.size() > longest_) return nullptr;
    const EnvironmentMap& environment = *snapshot_->environment;
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : &found->second;
}

bool SnapshotVariables::operator()(const std::u16string& name, std::u16string& value) const {
    const std::u16string* found = Find(name);
    if (found == nullptr) return false;
    value = *found;
    return true;
}

VariableResolver MakeVariableResolver(SnapshotRef snapshot) { return SnapshotVariables(std::move(snapshot)); }

}  // namespace seedcraft
