#include "tree/display_names.h"

#include <string>

#include "platform/platform.h"
#include "platform/surrogates.h"
#include "tree/virtual_path.h"
#include "variables/expand.h"

namespace seedcraft {

namespace {

// The record's name field holds 260 code units with the terminator.
constexpr std::size_t kMaxNameUnits = kHostPathUnits - 1;

bool IsOrderingPrefixUnit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u' ' || c == u'.'; }

// "01 ", "10. " or "1.2.3 " in front of a name only orders the templates on
// disk; a name made of nothing else keeps it, so no name is left empty. Where
// a leading dot makes the file what it is, the dot just before the name
// proper is the name's own: "01 .gitignore" and ".gitignore" both stay
// ".gitignore". Returns how many leading units the shown name drops.
std::size_t HiddenPrefixLength(std::u16string_view name) {
    std::size_t count = 0;
    while (count < name.size() && IsOrderingPrefixUnit(name[count])) ++count;
    if (count == name.size()) return 0;
    // Only a dot that stands alone or follows the prefix's space begins the
    // name proper: in "10.Invoice.xlsx" or "2024.txt" it separates the number.
    if (platform::kLeadingDotBelongsToName && count >= 1 && name[count - 1] == u'.' &&
        (count == 1 || name[count - 2] == u' '))
        --count;
    return count;
}

// Leading dots stay (".gitignore"); trailing dots and spaces go, as Windows
// would drop them from a created file's name anyway.
std::u16string_view TidyEnds(std::u16string_view name) {
    std::size_t first = 0;
    std::size_t end = name.size();
    while (first < end && name[first] == u' ') ++first;
    while (end > first && (name[end - 1] == u' ' || name[end - 1] == u'.')) --end;
    return name.substr(first, end - first);
}

bool HoldsVariableSign(std::u16string_view name) {
    for (const char16_t c : name) {
        if (c == u'$' || c == u'%') return true;
    }
    return false;
}

void AppendDecimal(std::u16string& out, unsigned long long value) {
    char16_t digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) out.push_back(digits[--count]);
}

}  // namespace

std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const Moment& moment, std::u16string_view parentFolderName,
                               const VariableResolver& resolver) {
    return MakeDisplayName(templateName, replaceFilenameVariables, hideStartingDigits, moment, parentFolderName,
                           resolver, AnswerWithDefaultsOrLabels);
}

std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const Moment& moment, std::u16string_view parentFolderName,
                               const VariableResolver& resolver, const QuestionResolver& questions) {
    std::u16string_view name = templateName;
    // Digits are hidden before expansion, so a name starting with "$YYYY" keeps its year.
    if (hideStartingDigits) name.remove_prefix(HiddenPrefixLength(name));
    // Most names hold no variable; they need no expanded copy. A question
    // shows what the copy dialog should offer: its default, or its label; the
    // user edits the name there as usual.
    if (replaceFilenameVariables && HoldsVariableSign(name)) {
        std::u16string expanded = ExpandVariables(name, moment, parentFolderName, resolver, true, questions);
        const std::u16string_view tidy = TidyEnds(expanded);
        if (tidy.empty()) return std::u16string(templateName);
        if (tidy.size() == expanded.size()) return expanded;
        return std::u16string(tidy);
    }
    const std::u16string_view tidy = TidyEnds(name);
    return std::u16string(tidy.empty() ? templateName : tidy);
}

std::u16string MakeUniqueName(std::u16string displayName, bool isFolder, UsedNameSet& usedNames) {
    // The name numbered last was taken then, and names are never removed.
    const bool numberedLast = usedNames.lastNumberedCount != nullptr && usedNames.lastNumberedFolder == isFolder &&
                              usedNames.lastNumberedName == displayName;
    if (!numberedLast) {
        if (usedNames.Insert(displayName)) return displayName;
        // "Report (2).docx" reads better than "Report.docx (2)"; a folder's
        // dots are part of its name ("Release 2.0 (2)").
        std::size_t split = displayName.size();
        if (!isFolder) {
            const std::size_t dot = displayName.rfind(u'.');
            if (dot != std::u16string::npos) split = dot;
        }
        // Without the number where the last search stopped, a folder of many
        // templates shown under one name would cost the square of their count.
        auto found = usedNames.lastNumber.find(UsedNameSet::NumberedFrom{displayName, split});
        if (found == usedNames.lastNumber.end()) {
            found = usedNames.lastNumber.try_emplace(UsedNameSet::NumberedKey(displayName, split), 1).first;
        }
        usedNames.lastNumberedName = displayName;
        usedNames.lastNumberedFolder = isFolder;
        usedNames.lastNumberedSplit = split;
        usedNames.lastNumberedCount = &found->second;
    }
    const std::size_t split = usedNames.lastNumberedSplit;
    const std::u16string_view stem = std::u16string_view(displayName).substr(0, split);
    const std::u16string_view extension = std::u16string_view(displayName).substr(split);
    unsigned long long& last = *usedNames.lastNumberedCount;
    std::u16string candidate;
    for (unsigned long long n = last + 1;; ++n) {
        candidate.clear();
        candidate.reserve(displayName.size() + 24);
        candidate.append(stem);
        candidate.append(u" (");
        AppendDecimal(candidate, n);
        candidate.push_back(u')');
        candidate.append(extension);
        if (usedNames.Insert(candidate)) {
            last = n;
            return candidate;
        }
    }
}

std::u16string_view CutForRecord(std::u16string_view name) { return platform::CutWhole(name, kMaxNameUnits); }

}  // namespace seedcraft
