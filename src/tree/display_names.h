// From a template's name on disk to the name the user sees.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/ascii_case.h"
#include "variables/questions.h"
#include "variables/snapshot.h"

namespace seedcraft {

// The names one listing has handed out.
struct UsedNameSet {
    // Equal when they differ only in ASCII case; hashed, since a listing
    // adds every row's name.
    std::unordered_set<std::u16string, platform::AsciiNoCaseHash, platform::AsciiNoCaseEqual> names;

    // A display name and where it splits into stem and extension: the names
    // numbered " (N)" from it. Equal when they differ only in ASCII case,
    // since their numbered names then collide too.
    using NumberedFrom = std::pair<std::u16string, std::size_t>;
    struct NumberedFromHash {
        std::size_t operator()(const NumberedFrom& key) const {
            return platform::AsciiNoCaseHash{}(key.first) ^ key.second;
        }
    };
    struct NumberedFromEqual {
        bool operator()(const NumberedFrom& a, const NumberedFrom& b) const {
            return a.second == b.second && platform::EqualsAsciiNoCase(a.first, b.first);
        }
    };
    // The last number given to each: every smaller one is taken for good,
    // since names are never removed, so the next search starts after it.
    std::unordered_map<NumberedFrom, unsigned long long, NumberedFromHash, NumberedFromEqual> lastNumber;
};

std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const platform::LocalTime& localTime, std::u16string_view parentFolderName,
                               const VariableResolver& resolver);
// The same name with its questions answered by `questions` instead, as a host
// that asks them before it names the file would have it.
std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const platform::LocalTime& localTime, std::u16string_view parentFolderName,
                               const VariableResolver& resolver, const QuestionResolver& questions);

std::u16string MakeUniqueName(std::u16string displayName, bool isFolder, UsedNameSet& usedNames);

// The host's name field holds 259 units; a surrogate pair that would straddle
// the cut goes whole, so the host never sees half a character.
std::u16string_view CutForRecord(std::u16string_view name);

}  // namespace seedcraft
