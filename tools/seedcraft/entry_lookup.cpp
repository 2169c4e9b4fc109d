/*
 * Resolves a path typed by the user to a listed entry, one part at a time from the root. For each
 * part LocateEntry lists the current folder and lets a FolderMatcher choose a row, whose name then
 * extends the path for the next part. The matcher goes from strict to loose: the name as shown,
 * its readable form, the name on disk, and last a beginning or a pattern that fits exactly one
 * row. The first part that fails ends the search, with the reason and the folder where it
 * happened.
 */
#include "entry_lookup.h"

#include <filesystem>
#include <system_error>

#include "console.h"
#include "entry_facts.h"
#include "entry_path.h"
#include "name_match.h"
#include "platform/ascii_case.h"
#include "platform/platform.h"
#include "template_lint.h"

namespace seedcraft {

using namespace abi;

namespace {

// The template behind a listed entry, by the plug-in's own account.
std::optional<std::u16string> TemplateOf(const PluginExports& plugin, const std::u16string& virtualPath) {
    const std::optional<EntryFacts> facts = DescribeEntry(plugin, virtualPath);
    if (!facts) return std::nullopt;
    return facts->templateSource;
}

// Compares only the last name of the path, by the platform's rule for file names rather than the
// ASCII rule used for shown names.
bool SameDiskName(const std::u16string& path, std::u16string_view name) {
    const std::u16string base = BaseName(path);
    return platform::SameFileName(base, name);
}

// Matches within one listed folder. It holds references to the folder's path and rows and returns
// pointers into those rows, so both must outlive the matcher and its results.
class FolderMatcher {
public:
    FolderMatcher(const PluginExports& plugin, const std::u16string& folder, const std::vector<Row>& rows)
        : plugin_(plugin), folder_(folder), rows_(rows) {}

    // The row the part names, or null with `failure` and `why` set.
    const Row* Match(const std::u16string& part, LookupFailure& failure, std::string& why,
                     std::vector<std::string>& notes) {
        const Row* shown = nullptr;
        for (const Row& row : rows_) {
            if (platform::EqualsAsciiNoCase(row.name, part)) shown = &row;
        }
        // The form the tool prints ("Caf\xE9.md") names the entry too, after
        // a name that is written so itself.
        for (const Row& row : rows_) {
            if (shown == nullptr && platform::ReadableName(row.name) == part) shown = &row;
        }
        if (shown != nullptr) {
            // The shown name wins even when another template has this name on disk. The clash
            // becomes a note rather than a failure, so the user learns which of the two was taken.
            if (const Row* onDisk = NamedOnDisk(part, shown)) {
                notes.push_back(Quoted(part) + " is the name shown for " + Quoted(ChildVirtualPath(folder_, shown->name)) +
                                " and the name on disk of the template shown as " +
                                Quoted(ChildVirtualPath(folder_, onDisk->name)) + "; taking " +
                                Quoted(ChildVirtualPath(folder_, shown->name)));
            }
            return shown;
        }
        // A full name on disk is tried before beginnings and patterns, so that it is not reported
        // as ambiguous because it also begins other entries.
        if (const Row* onDisk = NamedOnDisk(part, nullptr)) return onDisk;

        std::vector<const Row*> candidates;
        const bool pattern = HasWildcard(part);
        for (const Row& row : rows_) {
            // Without a wildcard the part counts as a beginning. With "report.md" and "replay.md"
            // listed, "repo" finds the first alone, while "rep" fits both and ends as Ambiguous
            // with the two names in the message.
            if (pattern ? MatchesGlob(row.name, part) : StartsWithNoCase(row.name, part)) candidates.push_back(&row);
        }
        if (candidates.size() == 1) return candidates.front();
        if (candidates.size() > 1) {
            failure = LookupFailure::Ambiguous;
            why = Quoted(part) + (pattern ? " matches " : " begins ") + std::to_string(candidates.size()) +
                  " entries: " + NameList(candidates);
            return nullptr;
        }
        failure = LookupFailure::NotFound;
        why = "no entry " + Quoted(part) + " in " + Quoted(folder_);
        // The nearest names only, when several look like the slip.
        std::vector<const Row*> near;
        std::size_t nearest = 0;
        for (const Row& row : rows_) {
            const std::optional<std::size_t> distance = SlipDistance(part, row.name);
            // `nearest` has a meaning only while `near` holds something. Distances of 2, 1, 3 and
            // 1 leave the second and fourth rows: the 1 clears out the 2, the 3 is skipped and the
            // last 1 joins.
            if (!distance || (!near.empty() && *distance > nearest)) continue;
            if (near.empty() || *distance < nearest) near.clear();
            nearest = *distance;
            near.push_back(&row);
        }
        if (!near.empty()) why += "; did you mean " + NameList(near, " or ") + "?";
        return nullptr;
    }

private:
    // The row whose template carries `name` on disk, other than `besides`.
    // Only asked when such a file exists, as it takes one description a row.
    const Row* NamedOnDisk(const std::u16string& name, const Row* besides) {
        // Asked of the plug-in once per matcher. Empty text records that the folder has no path on
        // disk, so that answer is remembered too.
        if (!diskFolder_) diskFolder_ = TemplateOf(plugin_, folder_).value_or(u"");
        if (diskFolder_->empty()) return nullptr;
        std::error_code error;
        if (!std::filesystem::exists(platform::ToFsPath(*diskFolder_) / platform::ToFsPath(name), error)) return nullptr;
        if (besides != nullptr) {
            const std::optional<std::u16string> own = TemplateOf(plugin_, ChildVirtualPath(folder_, besides->name));
            // The shown row itself carries this name on disk, so both readings mean the same entry
            // and there is no clash to report.
            if (own && SameDiskName(*own, name)) return nullptr;
        }
        for (const Row& row : rows_) {
            if (&row == besides) continue;
            const std::optional<std::u16string> path = TemplateOf(plugin_, ChildVirtualPath(folder_, row.name));
            if (path && SameDiskName(*path, name)) return &row;
        }
        return nullptr;
    }

    static std::string NameList(const std::vector<const Row*>& rows, const char* last = " and ") {
        std::string text;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The last separator differs from the others: three names come out as 'a', 'b' and
            // 'c'.
            if (i > 0) text += i + 1 == rows.size() ? last : ", ";
            text += Quoted(rows[i]->name);
        }
        return text;
    }

    const PluginExports& plugin_;
    const std::u16string& folder_;
    const std::vector<Row>& rows_;
    std::optional<std::u16string> diskFolder_;
};

}  // namespace

Lookup LocateEntry(const PluginExports& plugin, std::u16string_view typed) {
    Lookup lookup;
    LocatedEntry entry;
    // The search starts at the root, marked as a folder so that the first part passes the folder
    // check. With no parts to follow, the root itself is the result.
    entry.virtualPath = VirtualPathFromUser(u"");
    entry.isRoot = true;
    entry.row.attributes = kAttrDirectory;
    for (const std::u16string& part : PartsOf(VirtualPathFromUser(typed))) {
        // Checked only when another part follows, so a file may end the path but not stand in the
        // middle of it.
        if (!entry.row.IsFolder()) {
            lookup.failure = LookupFailure::NotAFolder;
            lookup.failedAt = entry.virtualPath;
            lookup.why = Quoted(entry.virtualPath) + " is a file, not a folder";
            return lookup;
        }
        const std::optional<std::vector<Row>> rows = ListRows(plugin, entry.virtualPath);
        if (!rows) {
            // A root that cannot be listed gets its own failure, so that callers can tell trouble
            // with the templates folder as a whole from trouble with one folder inside it.
            lookup.failure = entry.isRoot ? LookupFailure::RootUnreadable : LookupFailure::NotFound;
            lookup.failedAt = entry.virtualPath;
            lookup.why = "the folder " + Quoted(entry.virtualPath) + " cannot be listed";
            return lookup;
        }
        FolderMatcher matcher(plugin, entry.virtualPath, *rows);
        // Match writes its failure and reason straight into the result. Notes gather in the entry,
        // which is handed over only at the end, so they are dropped when a later part fails.
        const Row* row = matcher.Match(part, lookup.failure, lookup.why, entry.notes);
        if (row == nullptr) {
            lookup.failedAt = entry.virtualPath;
            return lookup;
        }
        // Takes the row's own name, so the path has the listed spelling even when the user typed a
        // beginning. The matcher refers to this path and must not be used after the change. The
        // row is copied because the listing ends with this round of the loop.
        entry.virtualPath = ChildVirtualPath(entry.virtualPath, row->name);
        entry.row = *row;
        entry.isRoot = false;
    }
    lookup.entry = std::move(entry);
    return lookup;
}

}  // namespace seedcraft
