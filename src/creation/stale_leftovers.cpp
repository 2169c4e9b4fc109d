#include <vector>

#include "creation/temporary_files.h"
#include "platform/platform.h"

namespace {

// A copy writes its new file without pause, and one held up longer than this
// (by a host that waits on the user in its progress callback) only fails: its
// file is made again from the template. Within this time a crash's leftover
// may still be looked at.
constexpr std::uint64_t kStaleAfter = 24ull * 60 * 60 * 10000000;  // a day, in 100 ns

}  // namespace

void RemoveStaleLeftovers(const std::u16string& targetPath) {
    std::size_t end = targetPath.size();
    while (end > 0 && !IsPathSeparator(targetPath[end - 1])) --end;
    if (end == 0) return;
    const std::u16string folder = targetPath.substr(0, end);
    std::vector<std::u16string> names;
    const std::u16string listed = end == 1 ? folder : folder.substr(0, end - 1);
    platform::ForEachNameLike(listed, u"*seedcraft-*.tmp", [&names](const std::u16string& name) {
        if (IsTemporaryName(name, TemporaryKind::NewFile)) names.push_back(name);
    });
    const std::uint64_t now = platform::UtcNowFileTime();
    for (const std::u16string& name : names) {
        const std::u16string path = folder + name;
        const platform::FileFacts facts = platform::DescribeFile(path);
        if (facts.kind == platform::FileKind::Regular && facts.links == 1 && facts.ownedByUs &&
            facts.lastWrite + kStaleAfter < now) {
            platform::RemoveFile(path);
        }
    }
}
