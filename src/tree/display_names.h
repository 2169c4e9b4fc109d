// From a template's name on disk to the name the user sees.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ascii_case.h"
#include "variables/snapshot.h"

// The names one listing has handed out.
struct UsedNameSet {
    std::set<std::u16string, platform::AsciiNoCaseLess> names;

    // A display name and where it splits into stem and extension: the names
    // numbered " (N)" from it. Equal when they differ only in ASCII case,
    // since their numbered names then collide too.
    using NumberedFrom = std::pair<std::u16string, std::size_t>;
    struct NumberedFromLess {
        bool operator()(const NumberedFrom& a, const NumberedFrom& b) const {
            const int order = platform::CompareAsciiNoCase(a.first, b.first);
            return order != 0 ? order < 0 : a.second < b.second;
        }
    };
    // The last number given to each: every smaller one is taken for good,
    // since names are never removed, so the next search starts after it.
    std::map<NumberedFrom, unsigned long long, NumberedFromLess> lastNumber;
};

std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const platform::LocalTime& localTime, std::u16string_view parentFolderName,
                               const VariableResolver& resolver);

std::u16string MakeUniqueName(const std::u16string& displayName, bool isFolder, UsedNameSet& usedNames);

// The host's name field holds 259 units; a surrogate pair that would straddle
// the cut goes whole, so the host never sees half a character.
std::u16string_view CutForRecord(std::u16string_view name);
