#include "tree/merged_sources.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/ascii_case.h"

namespace seedcraft {

namespace {

struct MergedRegistry {
    std::mutex lock;
    // Keys equal when they differ only in ASCII case, as the host's paths do.
    std::unordered_map<std::u16string, MergedSources, platform::AsciiNoCaseHash, platform::AsciiNoCaseEqual> sources;
};

// Built at load and freed at unload with the module's other statics.
MergedRegistry registry;

}  // namespace

void RecordMergedSources(const std::u16string& virtualPath, MergedSources sources) {
    // The replaced record is freed after the lock is released.
    MergedSources replaced;
    std::lock_guard<std::mutex> guard(registry.lock);
    MergedSources& slot = registry.sources[virtualPath];
    replaced = std::exchange(slot, std::move(sources));
}

std::optional<MergedSources> LookupMergedSources(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.sources.find(virtualPath);
    if (found == registry.sources.end()) return std::nullopt;
    return found->second;
}

}  // namespace seedcraft
