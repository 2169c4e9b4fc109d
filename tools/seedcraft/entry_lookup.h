// Finds the entry a user means by what they typed. Each part of the typed
// path is matched against the listing of its folder, as a file manager would
// show it, in this order:
//   1. the display name (ASCII case ignored), as "list" shows it;
//   2. the template's own name on disk ("Log $hh$mm$ss.txt", "10 Projects"),
//      which stays the same while the display name changes with the clock;
//   3. a pattern with * and ? over the display names, when it has one;
//   4. the start of a display name.
// 3 and 4 must pick out one entry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listing.h"
#include "plugin_library.h"

namespace seedcraft {

struct LocatedEntry {
    std::u16string virtualPath;  // as the listing names it
    Row row;                     // the root's is a folder row without a name
    bool isRoot = false;
    // When the typed text could name two entries: which one was taken.
    std::vector<std::string> notes;
};

enum class LookupFailure {
    None,
    NotFound,           // nothing matches
    Ambiguous,          // a prefix or pattern matches several
    NotAFolder,         // a part before the last is a file
    RootUnreadable,     // the templates folder cannot be listed
};

struct Lookup {
    std::optional<LocatedEntry> entry;
    LookupFailure failure = LookupFailure::None;
    // For a failure: the virtual path up to the part that failed, and one
    // sentence on why ("did you mean ..." included).
    std::u16string failedAt;
    std::string why;
};

Lookup LocateEntry(const PluginExports& plugin, std::u16string_view typed);

}  // namespace seedcraft
