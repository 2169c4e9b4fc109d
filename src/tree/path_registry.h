// What listings handed out, so later calls can find the template behind a
// display name. Process-wide, only grows, one mutex held per single lookup or
// update and never across anything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tree/merged_sources.h"
#include "tree/order_number.h"
#include "variables/snapshot.h"

namespace seedcraft {

// Everything one listing said about one of its rows, written and read whole,
// so that a reader never pairs the template of one listing with the sources
// or the snapshot of another.
struct RecordedEntry {
    std::u16string templatePath;
    SnapshotRef snapshot;
    // Empty unless the row came from a view over several template folders.
    MergedSources sources;
    // The listing showed a folder.
    bool folder = false;
    // The link to the templates folder (a path may have been both over time).
    bool link = false;
    // The place the listing gave the row in its author's order (AuthorsOrder).
    AuthorsPlace order;
};

std::optional<RecordedEntry> LookupRecordedEntry(const std::u16string& virtualPath);

// Single facts of the record, for callers that need no more.
std::u16string LookupTemplatePath(const std::u16string& virtualPath);
SnapshotRef LookupSnapshot(const std::u16string& virtualPath);
bool IsLinkEntry(const std::u16string& virtualPath);

void RecordEntry(std::u16string_view virtualPath, std::u16string_view templatePath, SnapshotRef snapshot,
                 MergedSources sources = {}, bool folder = false, AuthorsPlace order = {});
void RecordLinkEntry(std::u16string virtualPath);

}  // namespace seedcraft
