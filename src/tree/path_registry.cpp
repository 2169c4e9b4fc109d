#include "tree/path_registry.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/ascii_case.h"

namespace {

struct PathRegistry {
    std::mutex lock;
    std::map<std::u16string, std::u16string, platform::AsciiNoCaseLess> templatePaths;
    std::map<std::u16string, SnapshotRef, platform::AsciiNoCaseLess> snapshots;
    std::set<std::u16string, platform::AsciiNoCaseLess> linkEntries;
};

// Built at load and freed at unload with the module's other statics.
PathRegistry registry;

}  // namespace

std::u16string LookupTemplatePath(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.templatePaths.find(virtualPath);
    return found != registry.templatePaths.end() ? found->second : std::u16string();
}

SnapshotRef LookupSnapshot(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.snapshots.find(virtualPath);
    return found != registry.snapshots.end() ? found->second : SnapshotRef();
}

bool IsLinkEntry(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.linkEntries.count(virtualPath) != 0;
}

void RecordEntry(const std::u16string& virtualPath, const std::u16string& templatePath, SnapshotRef snapshot) {
    // The replaced reference may be the last one to an old snapshot; it is
    // released after the lock, so freeing that snapshot never blocks others.
    SnapshotRef replaced;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.templatePaths.insert_or_assign(virtualPath, templatePath);
        const auto [slot, inserted] = registry.snapshots.try_emplace(virtualPath, snapshot);
        if (!inserted) {
            replaced = std::move(slot->second);
            slot->second = std::move(snapshot);
        }
    }
}

void RecordLinkEntry(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.linkEntries.insert(virtualPath);
}
