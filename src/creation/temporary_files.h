// The files copy-out makes beside a target for the time of one copy: their
// names, and what a later copy does with those a crash left behind.
#pragma once

#include <string>
#include <string_view>

namespace seedcraft {

enum class TemporaryKind {
    NewFile,      // the new file until it is complete: "<target>.seedcraft-<12 hex digits>.tmp"
    OldContents,  // the old file's contents or the old file itself, kept until the new one is in place: ".bak"
};

// A fresh name beside `target`; with `shortName` "~seedcraft-<12 hex digits>"
// and the ending, for target names that leave no room for more.
std::u16string TemporaryName(const std::u16string& target, TemporaryKind kind, bool shortName);

// `path`, a name TemporaryName gave, with the ending of `kind` instead.
std::u16string TemporaryNameOfKind(const std::u16string& path, TemporaryKind kind);

// Whether `name`, without its folder, is one that TemporaryName gives.
bool IsTemporaryName(std::u16string_view name, TemporaryKind kind);

// Leftovers in the target's folder of copies that never finished (the process
// died): new files, never old contents, which may be all that is left of a
// file. Only what is certainly ours goes: named as TemporaryName names new
// files, a plain file with one name, owned by this user, and not written for
// longer than any copy could still be running. A folder is read at most once
// in ten minutes.
void RemoveStaleLeftovers(const std::u16string& targetPath);

}  // namespace seedcraft
