#include "tree/path_registry.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/ascii_case.h"

namespace seedcraft {

namespace {

// What one virtual path was recorded as: a template (path and the snapshot
// of its listing), the link to the templates folder, or both over time.
struct Recorded {
    std::u16string templatePath;
    SnapshotRef snapshot;
    bool link = false;
};

struct PathRegistry {
    std::mutex lock;
    // Keys equal when they differ only in ASCII case, as the host's paths do.
    std::unordered_map<std::u16string, Recorded, platform::AsciiNoCaseHash, platform::AsciiNoCaseEqual> paths;
};

// Built at load and freed at unload with the module's other statics.
PathRegistry registry;

}  // namespace

std::u16string LookupTemplatePath(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.paths.find(virtualPath);
    return found != registry.paths.end() ? found->second.templatePath : std::u16string();
}

SnapshotRef LookupSnapshot(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.paths.find(virtualPath);
    return found != registry.paths.end() ? found->second.snapshot : SnapshotRef();
}

bool IsLinkEntry(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.paths.find(virtualPath);
    return found != registry.paths.end() && found->second.link;
}

void RecordEntry(std::u16string_view virtualPath, std::u16string_view templatePath, SnapshotRef snapshot) {
    // The replaced reference may be the last one to an old snapshot; it is
    // released after the lock, so freeing that snapshot never blocks others.
    SnapshotRef replaced;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        // A folder listed again finds its paths recorded: no key is made for them.
        auto found = registry.paths.find(virtualPath);
        if (found == registry.paths.end()) found = registry.paths.try_emplace(std::u16string(virtualPath)).first;
        found->second.templatePath.assign(templatePath);
        replaced = std::exchange(found->second.snapshot, std::move(snapshot));
    }
}

void RecordLinkEntry(std::u16string virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.paths[std::move(virtualPath)].link = true;
}

}  // namespace seedcraft
