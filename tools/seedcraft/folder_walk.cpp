#include "folder_walk.h"

#include "console.h"
#include "entry_facts.h"
#include "entry_path.h"

namespace seedcraft {

VisitedFolders::Seen VisitedFolders::Look(const std::u16string& virtualPath) {
    if (const auto known = looked_.find(virtualPath); known != looked_.end()) return known->second;
    // The folder the plug-in shows there, by what it is on the disk: a link
    // to a folder and the folder itself are one.
    Seen seen;
    const std::optional<EntryFacts> facts = DescribeEntry(plugin_, virtualPath);
    if (facts && facts->templateSource) {
        seen.identity = platform::IdentityOf(*facts->templateSource);
        seen.link = platform::DescribeFile(*facts->templateSource, platform::LinkCount::NotWanted).kind ==
                    platform::FileKind::Other;
    }
    return looked_[virtualPath] = seen;
}

void VisitedFolders::Meet(const std::vector<std::u16string>& virtualPaths) {
    for (const std::u16string& path : virtualPaths) {
        const Seen seen = Look(path);
        if (seen.identity && !seen.link) entered_.try_emplace(*seen.identity, path);
    }
}

std::optional<std::u16string> VisitedFolders::Enter(const std::u16string& virtualPath) {
    const Seen seen = Look(virtualPath);
    // One that cannot be looked at is listed, and fails there if it must.
    if (!seen.identity) return std::nullopt;
    const auto [known, fresh] = entered_.try_emplace(*seen.identity, virtualPath);
    if (fresh || known->second == virtualPath) return std::nullopt;
    return known->second;
}

std::string LinkBack(const std::u16string& virtualPath, const std::u16string& earlier) {
    return Quoted(virtualPath) + " is a link back to " + Quoted(earlier);
}

std::string LinkBackProblem(const std::u16string& virtualPath, const std::u16string& earlier) {
    std::string text = "a link back to " + Quoted(earlier);
    const bool holdsIt = IsVirtualRoot(earlier) || virtualPath.starts_with(earlier + kVirtualSeparator);
    if (holdsIt) text += ", which holds it: a file manager that copies " + Quoted(earlier) + " may never end";
    return text + "; not checked again";
}

}  // namespace seedcraft
