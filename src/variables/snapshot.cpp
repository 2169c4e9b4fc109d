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

VariableResolver MakeVariableResolver(SnapshotRef snapshot) {
    // A name longer than every variable's is answered without a lookup: a
    // "%" that a text uses as a plain sign often opens a long one.
    std::size_t longest = 0;
    if (snapshot && snapshot->environment) {
        for (const auto& [name, value] : *snapshot->environment) longest = std::max(longest, name.size());
    }
    return [snapshot = std::move(snapshot), longest](const std::u16string& name, std::u16string& value) {
        if (!snapshot || !snapshot->environment || name.size() > longest) return false;
        const EnvironmentMap& environment = *snapshot->environment;
        const auto found = environment.find(name);
        if (found == environment.end()) return false;
        value = found->second;
        return true;
    };
}

}  // namespace seedcraft
