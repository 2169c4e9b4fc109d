// The lint of templates: names whose display differs from what their author
// likely meant, and content templates that will not be expanded as hoped.
// It works from what the listing showed, never from a second guess at it.
#pragma once

#include <string>
#include <vector>

#include "finding.h"
#include "platform/file_name_chars.h"
#include "variables/snapshot.h"

namespace seedcraft {

// One template as the listing showed it.
struct ListedTemplate {
    std::u16string path;       // on disk
    std::u16string shownName;  // its display name
    bool folder = false;
};

// What the plug-in makes names with in one folder.
struct NameRules {
    bool replaceVariables = true;  // ReplaceFilenameVariables
    bool hideDigits = true;        // HideStartingDigits
    VariableResolver resolver;     // the environment; empty knows no variable
    Moment moment{};
    std::u16string parentFolderName;  // the folder's display name; empty at the root
};

// The traps of one template's name.
Findings LintName(const ListedTemplate& entry, const NameRules& rules);

// Templates of one folder that collide on one display name: each that got a
// " (N)" because another came first, named as the listing shows them.
Findings LintCollisions(const std::vector<ListedTemplate>& folder, const NameRules& rules = {});

// A file template the plug-in cannot open, so that no file can be made from it.
Findings LintReadable(const ListedTemplate& entry);

// A content template's text: not text in its encoding (then it is copied
// unchanged), or a token running into a word. `utf16`: ReplaceUtf16ContentVariables,
// under which UTF-16 with its mark is text too; without it such a template
// is told to be one the setting would expand. Nothing when it cannot be read
// (LintReadable says so).
Findings LintContent(const std::u16string& path, bool utf16 = false);

// The longest file name the file system takes: 255 UTF-16 units on Windows,
// 255 bytes of UTF-8 natively. The length of `name` in those units.
inline constexpr std::size_t kLongestFileName = platform::kLongestFileName;
std::size_t FileNameLength(const std::u16string& name);

// The last component of an on-disk path.
std::u16string BaseName(const std::u16string& path);

}  // namespace seedcraft
