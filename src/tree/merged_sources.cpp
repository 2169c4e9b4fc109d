#include "tree/merged_sources.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/ascii_case.h"

namespace {

struct MergedRegistry {
    std::mutex lock;
    std::map<std::u16string, MergedSources, platform::AsciiNoCaseLess> sources;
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
