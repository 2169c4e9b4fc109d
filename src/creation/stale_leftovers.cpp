#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "creation/rollback_journal.h"
#include "creation/temporary_files.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

// A copy writes its new file without pause, and one held up longer than this
// (by a host that waits on the user in its progress callback) only fails: its
// file is made again from the template. Within this time a crash's leftover
// may still be looked at.
constexpr std::uint64_t kStaleAfter = 24ull * 60 * 60 * 10000000;  // a day, in 100 ns

// A leftover waits a day before it goes, so a folder need not be read on
// every copy into it: reading it once in a while removes the same files a
// little later, and spares every other copy a read of the whole folder
// (under Wine a sixth of a small copy's time even in a folder of two files).
constexpr std::uint64_t kLookAgainAfter = 10ull * 60 * 10000000;  // ten minutes, in 100 ns
constexpr std::size_t kFoldersRemembered = 64;

struct RecentLooks {
    std::mutex lock;
    std::map<std::u16string, std::uint64_t> lookedAt;
};

// Built at load and freed at unload with the module's other statics.
RecentLooks recentLooks;

bool Recent(std::uint64_t lookedAt, std::uint64_t now) { return lookedAt <= now && now - lookedAt < kLookAgainAfter; }

// Whether `folder` is to be read now; if so it counts as read from now on.
bool DueForLook(const std::u16string& folder, std::uint64_t now) {
    std::lock_guard<std::mutex> guard(recentLooks.lock);
    std::map<std::u16string, std::uint64_t>& lookedAt = recentLooks.lookedAt;
    const auto found = lookedAt.find(folder);
    if (found != lookedAt.end()) {
        if (Recent(found->second, now)) return false;
        found->second = now;
        return true;
    }
    if (lookedAt.size() >= kFoldersRemembered) {
        for (auto it = lookedAt.begin(); it != lookedAt.end();) {
            it = Recent(it->second, now) ? std::next(it) : lookedAt.erase(it);
        }
        // All recent: forgetting them costs at most one more read each.
        if (lookedAt.size() >= kFoldersRemembered) lookedAt.clear();
    }
    lookedAt.emplace(folder, now);
    return true;
}

}  // namespace

void RemoveStaleLeftovers(const std::u16string& targetPath) {
    std::size_t end = targetPath.size();
    while (end > 0 && !platform::IsPathSeparator(targetPath[end - 1])) --end;
    if (end == 0) return;
    const std::u16string folder = targetPath.substr(0, end);
    const std::uint64_t now = platform::UtcNowFileTime();
    if (!DueForLook(folder, now)) return;
    std::vector<std::u16string> names;
    std::vector<std::u16string> journaled;
    const std::u16string listed = end == 1 ? folder : folder.substr(0, end - 1);
    platform::ForEachNameLike(listed, u"*seedcraft-*", [&](const std::u16string& name) {
        if (IsTemporaryName(name, TemporaryKind::NewFile)) names.push_back(name);
        if (std::optional<std::u16string> file = JournaledName(name)) journaled.push_back(std::move(*file));
    });
    // Each file's own copy undoes its interrupted write before anything else;
    // here the others of the folder are, once their writers are gone.
    for (const std::u16string& name : journaled) RestoreUnfinishedWrite(folder + name);
    for (const std::u16string& name : names) {
        const std::u16string path = folder + name;
        const platform::FileFacts facts = platform::DescribeFile(path);
        if (facts.kind == platform::FileKind::Regular && facts.links == 1 && facts.ownedByUs &&
            facts.lastWrite + kStaleAfter < now) {
            platform::RemoveFile(path);
        }
    }
}

}  // namespace seedcraft
