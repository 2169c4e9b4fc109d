#include "tree/listing.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

#include "abi/result_codes.h"
#include "platform/file_name_chars.h"
#include "platform/platform.h"
#include "tree/display_names.h"
#include "tree/merged_sources.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"
#include "variables/snapshot.h"

namespace {

constexpr std::u16string_view kRoot = kVirtualRoot;
constexpr std::uint64_t kOneSecond = 10000000;
// A listed entry's attributes go into the host's record as the platform gives them.
static_assert(platform::kAttributeReadOnly == kAttrReadOnly && platform::kAttributeHidden == kAttrHidden &&
              platform::kAttributeDirectory == kAttrDirectory && platform::kAttributeNormal == kAttrNormal);

void SetName(FindDataW& record, std::u16string_view name) {
    char16_t* field = WideName(record);
    std::memcpy(field, name.data(), name.size() * sizeof(char16_t));
    field[name.size()] = u'\0';
    record.cAlternateFileName[0] = 0;
}

void SetAllTimes(FindDataW& record, std::uint64_t time) {
    record.ftCreationTime = record.ftLastAccessTime = record.ftLastWriteTime = U64ToFileTime(time);
}

// Windows knows no mode (0), and its records stay as they were.
void SetUnixMode(FindDataW& record, std::uint32_t mode) {
    if (mode == 0) return;
    record.dwFileAttributes |= kAttrUnixMode;
    record.dwReserved0 = mode;
}

FindDataW RecordOf(const platform::DirEntry& entry) {
    FindDataW record;
    std::memset(&record, 0, sizeof record);
    record.dwFileAttributes = entry.attributes;
    record.ftCreationTime = U64ToFileTime(entry.times.creation);
    record.ftLastAccessTime = U64ToFileTime(entry.times.lastAccess);
    record.ftLastWriteTime = U64ToFileTime(entry.times.lastWrite);
    record.nFileSizeHigh = static_cast<std::uint32_t>(entry.size >> 32);
    record.nFileSizeLow = static_cast<std::uint32_t>(entry.size);
    record.dwReserved0 = entry.reserved0;
    record.dwReserved1 = entry.reserved1;
    SetUnixMode(record, entry.unixMode);
    return record;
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
};

void AddLinkEntry(ListingContext& context, std::vector<TemplateEntry>& rows) {
    const Settings& settings = context.settings;
    const std::u16string shown =
        MakeDisplayName(settings.ShowLinkToTemplatesDir, settings.ReplaceFilenameVariables,
                        settings.HideStartingDigits, context.snapshot->localTime, u"", context.resolver);
    if (!IsUsableLinkName(shown)) return;
    const std::u16string unique = MakeUniqueName(shown, false, context.usedNames);

    TemplateEntry row;
    std::memset(&row.find, 0, sizeof row.find);
    row.find.dwFileAttributes = kAttrNormal;
    // The link shows the templates folder's permissions, typed as a link: with
    // the folder's own type the host would list it as a folder of the plug-in
    // instead of asking to open it, and never follow it.
    if (const std::uint32_t mode = platform::UnixMode(settings.TemplatesPath); mode != 0) {
        SetUnixMode(row.find, kUnixTypeSymlink | (mode & kUnixPermissions));
    }
    const std::uint64_t now = context.snapshot->utcNow;
    std::optional<platform::FileTimes> times;
    if (!context.sameTime) times = platform::GetFileTimes(settings.TemplatesPath);
    if (times) {
        row.find.ftCreationTime = U64ToFileTime(times->creation);
        row.find.ftLastAccessTime = U64ToFileTime(times->lastAccess);
        row.find.ftLastWriteTime = U64ToFileTime(times->lastWrite);
    } else {
        SetAllTimes(row.find, now);
    }
    const std::u16string_view name = CutForRecord(unique);
    SetName(row.find, name);
    row.templateName = settings.ShowLinkToTemplatesDir;

    RecordLinkEntry(ChildVirtualPath(kRoot, name));
    rows.push_back(std::move(row));
}

std::u16string UniqueNameOf(ListingContext& context, const platform::DirEntry& entry, UsedNameSet& usedNames) {
    const Settings& settings = context.settings;
    const std::u16string shown =
        MakeDisplayName(entry.name, settings.ReplaceFilenameVariables, settings.HideStartingDigits,
                        context.snapshot->localTime, context.parentName, context.resolver);
    return MakeUniqueName(shown, (entry.attributes & kAttrDirectory) != 0, usedNames);
}

// Returns the virtual path the row was recorded under.
std::u16string AddNamedEntry(ListingContext& context, const std::u16string& folder, platform::DirEntry& entry,
                             const std::u16string& unique, std::vector<TemplateEntry>& rows) {
    TemplateEntry row;
    row.find = RecordOf(entry);
    const std::u16string_view name = CutForRecord(unique);
    SetName(row.find, name);
    row.find.dwFileAttributes &= ~kAttrReadOnly;
    if (context.sameTime) SetAllTimes(row.find, context.snapshot->utcNow);
    row.templatePath.reserve(folder.size() + 1 + entry.name.size());
    row.templatePath.append(folder);
    row.templatePath.push_back(platform::kPathSeparator);
    row.templatePath.append(entry.name);
    row.templateName = std::move(entry.name);

    std::u16string virtualPath = ChildVirtualPath(context.virtualPath, name);
    RecordEntry(virtualPath, row.templatePath, context.snapshot);
    rows.push_back(std::move(row));
    return virtualPath;
}

void AddTemplateEntry(ListingContext& context, const std::u16string& folder, platform::DirEntry& entry,
                      std::vector<TemplateEntry>& rows) {
    const std::u16string unique = UniqueNameOf(context, entry, context.usedNames);
    AddNamedEntry(context, folder, entry, unique, rows);
}

// The on-disk name decides, so a hidden "01 " prefix still orders the rows;
// row 0 is the newest and each later row one second older, so the host's
// date order shows the same order.
void OrderByTimestamps(std::vector<TemplateEntry>& rows, std::size_t first, std::uint64_t now) {
    // A row carries the host's record of 592 bytes: the sort moves positions,
    // and then each row moves about once, along the cycles of the permutation,
    // instead of at every merge.
    const std::size_t count = rows.size() - first;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&rows, first](std::size_t a, std::size_t b) {
        return platform::CompareLogical(rows[first + a].templateName, rows[first + b].templateName) < 0;
    });
    for (std::size_t start = 0; start < count; ++start) {
        if (order[start] == start) continue;
        TemplateEntry held = std::move(rows[first + start]);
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
    for (std::size_t i = first; i < rows.size(); ++i) SetAllTimes(rows[i].find, now - (i - first) * kOneSecond);
}

ListingContext MakeContext(const std::u16string& virtualPath, const Settings& settings, const SnapshotRef& snapshot,
                           const VariableResolver& resolver) {
    return ListingContext{virtualPath,
                          settings,
                          snapshot,
                          resolver,
                          virtualPath == kRoot ? std::u16string() : LastComponent(virtualPath),
                          settings.SetTimestampsToCurrentTime || settings.UseTimestampsToIndicateOrdering,
                          {}};
}

// The link and the order come after the template rows, whether one folder
// or several gave them.
void FinishListing(ListingContext& context, std::size_t first, std::vector<TemplateEntry>& rows) {
    const Settings& settings = context.settings;
    if (context.virtualPath == kRoot && !settings.ShowLinkToTemplatesDir.empty()) AddLinkEntry(context, rows);
    if (settings.UseTimestampsToIndicateOrdering && rows.size() > first) {
        OrderByTimestamps(rows, first, context.snapshot->utcNow);
    }
}

// Every entry of `folder` but "." and "..": one enumeration, never retried.
bool ReadFolder(const std::u16string& folder, std::vector<platform::DirEntry>& found) {
    const platform::EnumerateResult result =
        platform::EnumerateDirectory(folder, [&found](const platform::DirEntry& entry) {
            if (entry.name != u"." && entry.name != u"..") found.push_back(entry);
        });
    return result != platform::EnumerateResult::Failed;
}

// The listing proper, for a folder whose template path is already known.
bool ListSingleFolder(const std::u16string& virtualPath, const std::u16string& folder, const Settings& settings,
                      std::vector<TemplateEntry>& rows) {
    std::vector<platform::DirEntry> found;
    if (!ReadFolder(folder, found)) return false;

    const SnapshotRef snapshot = CaptureSnapshot();
    const VariableResolver resolver = MakeVariableResolver(snapshot);
    ListingContext context = MakeContext(virtualPath, settings, snapshot, resolver);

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
    std::optional<MergedSources> merged = LookupMergedSources(virtualPath);
    if (merged && !merged->backing.empty() && merged->backing.front().path == folder) return std::move(merged->backing);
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
                      const Settings& settings, std::vector<TemplateEntry>& rows) {
    std::vector<std::vector<platform::DirEntry>> found(folders.size());
    bool anyRead = false;
    for (std::size_t i = 0; i < folders.size(); ++i) anyRead = ReadFolder(folders[i].path, found[i]) || anyRead;
    if (!anyRead) return false;

    const SnapshotRef snapshot = CaptureSnapshot();
    const VariableResolver resolver = MakeVariableResolver(snapshot);
    ListingContext context = MakeContext(virtualPath, settings, snapshot, resolver);

    std::vector<Candidate> candidates;
    std::vector<MergedRow> merged;
    std::map<std::u16string, std::size_t, platform::AsciiNoCaseLess> rowOfName;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        UsedNameSet ownNames;
        for (platform::DirEntry& entry : found[i]) {
            std::u16string unique = UniqueNameOf(context, entry, ownNames);
            const SourceFolder source{folders[i].label, TemplatePathIn(folders[i].path, entry.name)};
            const auto [slot, fresh] = rowOfName.try_emplace(unique, merged.size());
            if (fresh) {
                merged.push_back(MergedRow{candidates.size(), MergedSources{{source}, {}}});
            } else {
                MergedRow& row = merged[slot->second];
                const bool bothFolders = (entry.attributes & kAttrDirectory) != 0 &&
                                         (candidates[row.candidate].entry.attributes & kAttrDirectory) != 0;
                (bothFolders ? row.sources.backing : row.sources.shadowed).push_back(source);
            }
            candidates.push_back(Candidate{std::move(entry), std::move(unique), i});
        }
    }

    // The link is named against every name the view shows.
    for (const auto& [name, index] : rowOfName) context.usedNames.names.insert(name);
    const std::size_t first = rows.size();
    rows.reserve(first + merged.size() + 1);
    for (MergedRow& row : merged) {
        Candidate& candidate = candidates[row.candidate];
        const std::u16string recorded =
            AddNamedEntry(context, folders[candidate.folder].path, candidate.entry, candidate.unique, rows);
        RecordMergedSources(recorded, std::move(row.sources));
    }
    FinishListing(context, first, rows);
    return true;
}

// Without [MoreTemplates] a listing is exactly the one folder's.
bool ListResolvedFolder(const std::u16string& virtualPath, const std::u16string& folder, const Settings& settings,
                        std::vector<TemplateEntry>& rows) {
    if (settings.MoreTemplates.empty()) return ListSingleFolder(virtualPath, folder, settings, rows);
    return ListMergedFolder(virtualPath, BackingFolders(virtualPath, folder, settings), settings, rows);
}

}  // namespace

bool ListFolder(const std::u16string& virtualPath, const Settings& settings, std::vector<TemplateEntry>& rows) {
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
        std::vector<TemplateEntry> scratch;
        if (!ListResolvedFolder(ParentVirtualPath(path), resolved, settings, scratch)) return std::u16string();
        resolved = LookupTemplatePath(path);
    }
    return resolved;
}
