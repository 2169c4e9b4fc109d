/*
 * Judges each entry of one folder by its name alone and returns the findings ordered by path.
 */
#include "leftover_report.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "console.h"
#include "creation/leftover_names.h"
#include "platform/program.h"

namespace seedcraft {

Findings ReportLeftovers(const std::u16string& folder) {
    Findings findings;
    std::error_code error;
    // A folder that cannot be opened gives no findings, and an error midway ends the loop but
    // keeps those already gathered; the caller is not told of either.
    for (std::filesystem::directory_iterator it(platform::ToFsPath(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::u16string path = platform::FromFsPath(it->path());
        const std::u16string_view name = platform::FileNameOf(path);
        // Asked first, since the branch below also takes journal names, there those that yield no
        // target file name.
        if (const std::optional<std::u16string> file = JournaledName(name)) {
            findings.push_back({path, 0,
                                "the old contents of " + Quoted(*file) +
                                    ", kept while a copy wrote it in place, which did not finish: the next copy into "
                                    "this folder puts them back"});
        } else if (IsJournalName(name) || IsTemporaryName(name, TemporaryKind::OldContents)) {
            findings.push_back({path, 0,
                                "the old contents of a file, kept by a copy that did not finish; nothing removes "
                                "them for you"});
        }
    }
    // Directory iteration has no set order; this compares UTF-16 units, so "B" comes before "a".
    std::sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.file < b.file; });
    return findings;
}

}  // namespace seedcraft
