#include "tree/listing.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/file_name_chars.h"
#include "platform/platform.h"
#include "tree/display_names.h"
#include "tree/merged_sources.h"
#include "tree/order_number.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"
#include "variables/snapshot.h"

namespace seedcraft {

namespace {

constexpr std::u16string_view kRoot = kVirtualRoot;
constexpr std::uint64_t kOneSecond = 10000000;
// The link is typed as a symbolic link, with the templates folder's permissions.
constexpr std::uint32_t kSymlinkType = 0120000;
constexpr std::uint32_t kPermissionBits = 07777;

void SetAllTimes(ListingRow& row, std::uint64_t time) {
    row.times.creation = row.times.lastAccess = row.times.lastWrite = time;
}

// The configured link text is the user's, not a name from disk, so it may
// hold what no file name can; such a link is left out.
bool IsUsableLinkName(std::u16string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), platform::IsForbiddenInFileName);
}

struct ListingContext {
    const std::u16string& virtualPath;
    const Settings& settings;
    const SnapshotRef& snapshot;
    const VariableResolver& resolver;
    std::u16string parentName;
    bool sameTime;
    UsedNameSet usedNames;
    // Each row's virtual path, built in the same memory row after row.
    std::u16string childPath;
    // Where each template row of a view over several folders comes from,
    // kept until the row is recorded whole.
    std::vector<MergedSources> sources;
};

void AddLinkEntry(ListingContext& context, std::vector<ListingRow>& rows) {
    const Settings& settings = context.settings;
    const std::u16string shown =
        MakeDisplayName(settings.ShowLinkToTemplatesDir, settings.ReplaceFilenameVariables,
                        settings.HideStartingDigits, MomentOf(*context.snapshot), u"", context.resolver);
    if (!IsUsableLinkName(shown)) return;
    const std::u16string unique = MakeUniqueName(shown, false, context.usedNames);

    ListingRow row;
    row.attributes = platform::kAttributeNormal;
    // With the folder's own type the host would list it as a folder of the
    // plug-in instead of asking to open it, and never follow it.
    if (const std::uint32_t mode = platform::UnixMode(settings.TemplatesPath); mode != 0) {
        row.unixMode = kSymlinkType | (mode & kPermissionBits);
    }
    std::optional<platform::FileTimes> times;
    if (!context.sameTime) times = platform::GetFileTimes(settings.TemplatesPath);
    if (times) {
        row.times = *times;
    } else {
        SetAllTimes(row, context.snapshot->utcNow);
    }
    row.name = CutForRecord(unique);
    row.templateName = settings.ShowLinkToTemplatesDir;

    RecordLinkEntry(ChildVirtualPath(kRoot, row.name));
    rows.push_back(std::move(row));
}

std::u16string UniqueNameOf(ListingContext& context, const platform::DirEntry& entry, UsedNameSet& usedNames) {
    const Settings& settings = context.settings;
    std::u16string shown =
        MakeDisplayName(entry.name, settings.ReplaceFilenameVariables, settings.HideStartingDigits,
                        MomentOf(*context.snapshot), context.parentName, context.resolver);
    const bool isFolder = (entry.attributes & platform::kAttributeDirectory) != 0;
    return MakeUniqueName(std::move(shown), isFolder, usedNames);
}

// `sources`: where a row of a view over several folders comes from, recorded
// with the rest of the row in one write.
void AddNamedEntry(ListingContext& context, const std::u16string& folder, platform::DirEntry& entry,
                   std::u16string unique, std::vector<ListingRow>& rows, MergedSources sources = {}) {
    ListingRow& row = rows.emplace_back();
    const std::u16string_view cut = CutForRecord(unique);
    if (cut.size() == unique.size()) {
        row.name = std::move(unique);
    } else {
        row.name = cut;
    }
    row.attributes = entry.attributes & ~platform::kAttributeReadOnly;
    row.times = entry.times;
    if (context.sameTime) SetAllTimes(row, context.snapshot->utcNow);
    row.size = entry.size;
    row.unixMode = entry.unixMode;
    row.reserved0 = entry.reserved0;
    row.reserved1 = entry.reserved1;
    row.templatePath.reserve(folder.size() + 1 + entry.name.size());
    row.templatePath.append(folder);
    row.templatePath.push_back(platform::kPathSeparator);
    row.templatePath.append(entry.name);
    row.templateName = std::move(entry.name);
    context.sources.push_back(std::move(sources));
}

void AddTemplateEntry(ListingContext& context, const std::u16string& folder, platform::DirEntry& entry,
                      std::vector<ListingRow>& rows) {
    AddNamedEntry(context, folder, entry, UniqueNameOf(context, entry, context.usedNames), rows);
}

// The on-disk name decides, so a hidden "01 " prefix still orders the rows;
// row 0 is the newest and each later row one second older, so the host's
// date order shows the same order.
void OrderByTimestamps(std::vector<ListingRow>& rows, std::size_t first, std::uint64_t now) {
    // The sort moves positions, and then each row moves about once, along
    // the cycles of the permutation, instead of at every merge.
    const std::size_t count = rows.size() - first;
    std::vector<std::u16string_view> names;
    names.reserve(count);
    for (std::size_t i = first; i < rows.size(); ++i) names.push_back(rows[i].templateName);
    std::vector<std::size_t> order = platform::LogicalOrder(names);
    for (std::size_t start = 0; start < count; ++start) {
        if (order[start] == start) continue;
        ListingRow held = std::move(rows[first + start]);
        std::size_t to = start;
        while (order[to] != start) {
            const std::size_t from = order[to];
            rows[first + to] = std::move(rows[first + from]);
            order[to] = to;
            to = from;
        }
        rows[first + to] = std::move(held);
        order[to] = to;
    }
    for (std::size_t i = first; i < rows.size(); ++i) SetAllTimes(rows[i], now - (i - first) * kOneSecond);
}

ListingContext MakeContext(const std::u16string& virtualPath, const Settings& settings, const SnapshotRef& snapshot,
                           const VariableResolver& resolver) {
    return ListingContext{virtualPath,
                          settings,
                          snapshot,
                          resolver,
                          virtualPath == kRoot ? std::u16string() : LastComponent(virtualPath),
                          settings.SetTimestampsToCurrentTime || settings.UseTimestampsToIndicateOrdering,
                          {},
                          {},
                          {}};
}

// The template rows recorded, each in one write with its place in the
// author's order, which depends on its neighbours; then the link, and the
// order of the time stamps, whether one folder or several gave the rows.
void FinishListing(ListingContext& context, std::size_t first, std::vector<ListingRow>& rows) {
    const Settings& settings = context.settings;
    std::vector<std::u16string_view> names;
    names.reserve(rows.size() - first);
    for (std::size_t i = first; i < rows.size(); ++i) names.push_back(rows[i].templateName);
    std::vector<AuthorsPlace> places = AuthorsPlaces(names);
    for (std::size_t i = first; i < rows.size(); ++i) {
        const ListingRow& row = rows[i];
        ChildVirtualPathInto(context.virtualPath, row.name, context.childPath);
        RecordEntry(context.childPath, row.templatePath, context.snapshot, std::move(context.sources[i - first]),
                    (row.attributes & platform::kAttributeDirectory) != 0, std::move(places[i - first]));
    }
    if (context.virtualPath == kRoot && !settings.ShowLinkToTemplatesDir.empty()) AddLinkEntry(context, rows);
    if (settings.UseTimestampsToIndicateOrdering && rows.size() > first) {
        OrderByTimestamps(rows, first, context.snapshot->utcNow);
    }
}

// Every entry of `folder` but "." and "..": one enumeration, never retried.
bool ReadFolder(const std::u16string& folder, std::vector<platform::DirEntry>& found) {
    const platform::EnumerateResult result =
        platform::EnumerateDirectory(folder, [&found](platform::DirEntry& entry) {
            if (entry.name != u"." && entry.name != u"..") found.push_back(std::move(entry));
        });
    return result != platform::EnumerateResult::Failed;
}

// The listing proper, for a folder whose template path is already known.
bool ListSingleFolder(const std::u16string& virtualPath, const std::u16string& folder, const Settings& settings,
                      std::vector<ListingRow>& rows) {
    std::vector<platform::DirEntry> found;
    if (!ReadFolder(folder, found)) return false;

    const SnapshotRef snapshot = CaptureSnapshot();
    const VariableResolver resolver = MakeVariableResolver(snapshot);
    ListingContext context = MakeContext(virtualPath, settings, snapshot, resolver);

    context.usedNames.names.reserve(found.size() + 1);
    context.sources.reserve(found.size());
    const std::size_t first = rows.size();
    rows.reserve(first + found.size() + 1);
    for (platform::DirEntry& entry : found) AddTemplateEntry(context, folder, entry, rows);
    FinishListing(context, first, rows);
    return true;
}

// The template folders behind a virtual folder, in priority order.
std::vector<SourceFolder> BackingFolders(const std::u16string& virtualPath, const std::u16string& folder,
                                         const Settings& settings) {
    std::vector<SourceFolder> folders;
    if (virtualPath == kRoot) {
        folders.push_back(SourceFolder{std::u16string(), folder});
        for (const TemplateFolder& more : settings.MoreTemplates) folders.push_back(SourceFolder{more.Label, more.Path});
        return folders;
    }
    // A listing before [MoreTemplates] was configured recorded no sources.
    std::optional<RecordedEntry> recorded = LookupRecordedEntry(virtualPath);
    if (recorded && !recorded->sources.backing.empty() && recorded->sources.backing.front().path == folder) {
        return std::move(recorded->sources.backing);
    }
    folders.push_back(SourceFolder{std::u16string(), folder});
    return folders;
}

// One entry of one template folder, named as that folder's own listing would.
struct Candidate {
    platform::DirEntry entry;
    std::u16string unique;
    std::size_t folder;
};

// A merged row: the first folder's entry, and what it stands in front of.
struct MergedRow {
    std::size_t candidate;
    MergedSources sources;
};

std::u16string TemplatePathIn(const std::u16string& folder, const std::u16string& name) {
    std::u16string path = folder;
    path += platform::kPathSeparator;
    path += name;
    return path;
}

// Several template folders as one: each is read once and named as its own
// listing would name it; a name that an earlier folder already shows stays
// behind that folder's entry, and folders of one name merge below it. A
// folder that cannot be read leaves the others' entries as they are.
bool ListMergedFolder(const std::u16string& virtualPath, const std::vector<SourceFolder>& folders,
                      const Settings& settings, std::vector<ListingRow>& rows) {
    std::vector<std::vector<platform::DirEntry>> found(folders.size());
    bool anyRead = false;
    for (std::size_t i = 0; i < folders.size(); ++i) anyRead = ReadFolder(folders[i].path, found[i]) || anyRead;
    if (!anyRead) return false;

    const SnapshotRef snapshot = CaptureSnapshot();
    const VariableResolver resolver = MakeVariableResolver(snapshot);
    ListingContext context = MakeContext(virtualPath, settings, snapshot, resolver);

    std::vector<Candidate> candidates;
    std::vector<MergedRow> merged;
    std::unordered_map<std::u16string, std::size_t, platform::AsciiNoCaseHash, platform::AsciiNoCaseEqual> rowOfName;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        UsedNameSet ownNames;
        ownNames.names.reserve(found[i].size());
        for (platform::DirEntry& entry : found[i]) {
            std::u16string unique = UniqueNameOf(context, entry, ownNames);
            const SourceFolder source{folders[i].label, TemplatePathIn(folders[i].path, entry.name)};
            const auto [slot, fresh] = rowOfName.try_emplace(unique, merged.size());
            if (fresh) {
                merged.push_back(MergedRow{candidates.size(), MergedSources{{source}, {}}});
            } else {
                MergedRow& row = merged[slot->second];
                const bool bothFolders =
                    (entry.attributes & platform::kAttributeDirectory) != 0 &&
                    (candidates[row.candidate].entry.attributes & platform::kAttributeDirectory) != 0;
                (bothFolders ? row.sources.backing : row.sources.shadowed).push_back(source);
            }
            candidates.push_back(Candidate{std::move(entry), std::move(unique), i});
        }
    }

    // The link is named against every name the view shows.
    context.usedNames.names.reserve(rowOfName.size() + 1);
    context.sources.reserve(rowOfName.size());
    for (const auto& [name, index] : rowOfName) context.usedNames.Insert(name);
    const std::size_t first = rows.size();
    rows.reserve(first + merged.size() + 1);
    for (MergedRow& row : merged) {
        Candidate& candidate = candidates[row.candidate];
        AddNamedEntry(context, folders[candidate.folder].path, candidate.entry, std::move(candidate.unique), rows,
                      std::move(row.sources));
    }
    FinishListing(context, first, rows);
    return true;
}

// Without [MoreTemplates] a listing is exactly the one folder's.
bool ListResolvedFolder(const std::u16string& virtualPath, const std::u16string& folder, const Settings& settings,
                        std::vector<ListingRow>& rows) {
    if (settings.MoreTemplates.empty()) return ListSingleFolder(virtualPath, folder, settings, rows);
    return ListMergedFolder(virtualPath, BackingFolders(virtualPath, folder, settings), settings, rows);
}

}  // namespace

bool ListFolder(const std::u16string& virtualPath, const Settings& settings, std::vector<ListingRow>& rows) {
    const std::u16string folder = ResolveTemplatePath(virtualPath, settings);
    if (folder.empty()) return false;
    return ListResolvedFolder(virtualPath, folder, settings, rows);
}

// Resolution and listing call each other: an unrecorded path is found by
// listing its parent, which needs the parent resolved first. This walks the
// same chain with a loop instead of the call stack (climb to the nearest
// recorded ancestor or the root, then list each level downward), because the
// host's path can hold thousands of components.
std::u16string ResolveTemplatePath(const std::u16string& virtualPath, const Settings& settings) {
    if (IsVirtualRoot(virtualPath)) return settings.TemplatesPath;

    // Every parent is a prefix of its child (or the root), so the unrecorded
    // levels are kept as prefix lengths of the wanted path.
    std::vector<std::size_t> unrecorded;
    std::u16string current = virtualPath;
    std::u16string resolved;
    for (;;) {
        if (IsVirtualRoot(current)) {
            resolved = settings.TemplatesPath;
            break;
        }
        resolved = LookupTemplatePath(current);
        if (!resolved.empty()) break;
        unrecorded.push_back(current.size());
        // ParentVirtualPath in place: a copy per level would make long paths quadratic.
        const std::size_t last = current.rfind(kVirtualSeparator);
        if (last == std::u16string::npos || last == 0) {
            current = std::u16string(kRoot);
        } else {
            current.resize(last);
        }
    }

    // `resolved` is now the template path of the parent of the level listed next.
    for (auto level = unrecorded.rbegin(); level != unrecorded.rend(); ++level) {
        if (resolved.empty()) return std::u16string();
        const std::u16string path = virtualPath.substr(0, *level);
        std::vector<ListingRow> scratch;
        if (!ListResolvedFolder(ParentVirtualPath(path), resolved, settings, scratch)) return std::u16string();
        resolved = LookupTemplatePath(path);
    }
    return resolved;
}

}  // namespace seedcraft
