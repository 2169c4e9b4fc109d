#include "tree/path_registry.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/ascii_case.h"

namespace seedcraft {

namespace {

struct PathRegistry {
    std::mutex lock;
    // Keys equal when they differ only in ASCII case, as the host's paths do.
    std::unordered_map<std::u16string, RecordedEntry, platform::AsciiNoCaseHash, platform::AsciiNoCaseEqual> paths;
};

// Built at load and freed at unload with the module's other statics.
PathRegistry registry;

}  // namespace

std::optional<RecordedEntry> LookupRecordedEntry(const std::u16string& virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.paths.find(virtualPath);
    if (found == registry.paths.end()) return std::nullopt;
    return found->second;
}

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

void RecordEntry(std::u16string_view virtualPath, std::u16string_view templatePath, SnapshotRef snapshot,
                 MergedSources sources, bool folder, AuthorsPlace order) {
    // The replaced snapshot and sources may be the last references to them;
    // they are released after the lock, so freeing them never blocks others.
    SnapshotRef replacedSnapshot;
    MergedSources replacedSources;
    AuthorsPlace replacedOrder;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        // A folder listed again finds its paths recorded: no key is made for them.
        auto found = registry.paths.find(virtualPath);
        if (found == registry.paths.end()) found = registry.paths.try_emplace(std::u16string(virtualPath)).first;
        RecordedEntry& entry = found->second;
        entry.templatePath.assign(templatePath);
        replacedSnapshot = std::exchange(entry.snapshot, std::move(snapshot));
        replacedSources = std::exchange(entry.sources, std::move(sources));
        entry.folder = folder;
        replacedOrder = std::exchange(entry.order, std::move(order));
    }
}

void RecordLinkEntry(std::u16string virtualPath) {
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.paths[std::move(virtualPath)].link = true;
}

}  // namespace seedcraft
