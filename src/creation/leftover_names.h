// The names of the files copy-out makes beside a target for the time of one
// copy, and what a name tells of the file it belongs to: the rules the
// command-line host's check applies too, when it reports what an interrupted
// copy left behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace seedcraft {

enum class TemporaryKind {
    NewFile,      // the new file until it is complete: "<target>.seedcraft-<12 hex digits>.tmp"
    OldContents,  // the old file itself while a new one takes its place (Windows): ".bak"
};

// A fresh name beside `target`; with `shortName` "~seedcraft-<12 hex digits>"
// and the ending, for target names that leave no room for more.
std::u16string TemporaryName(const std::u16string& target, TemporaryKind kind, bool shortName);

// `path`, a name TemporaryName gave, with the ending of `kind` instead.
std::u16string TemporaryNameOfKind(const std::u16string& path, TemporaryKind kind);

// Whether `name`, without its folder, is one that TemporaryName gives.
bool IsTemporaryName(std::u16string_view name, TemporaryKind kind);

// The journal of a file written in place: its old contents, kept beside it
// until the new ones are on the disk. One name per file, so that any copy
// into it finds the journal an interrupted one left:
// "<target>.seedcraft-journal.bak", or "~seedcraft-<12 hex digits the
// file's name gives>.bak" where its name leaves no room.
std::u16string JournalPathOf(const std::u16string& target);

// The name of the file that `name` (without its folder) is the journal of,
// for a journal named after its file; nothing for any other name.
std::optional<std::u16string> JournaledName(std::u16string_view name);

// Whether `name` may be a journal's, in either form.
bool IsJournalName(std::u16string_view name);

}  // namespace seedcraft
