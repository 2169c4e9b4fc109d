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
// ".gitignore".
void HideStartingDigits(std::u16string& name) {
    std::size_t count = 0;
    while (count < name.size() && IsOrderingPrefixUnit(name[count])) ++count;
    if (count == name.size()) return;
    // Only a dot that stands alone or follows the prefix's space begins the
    // name proper: in "10.Invoice.xlsx" or "2024.txt" it separates the number.
    if (platform::kLeadingDotBelongsToName && count >= 1 && name[count - 1] == u'.' &&
        (count == 1 || name[count - 2] == u' '))
        --count;
    if (count >= 1) name.erase(0, count);
}

// Leading dots stay (".gitignore"); trailing dots and spaces go, as Windows
// would drop them from a created file's name anyway.
std::u16string TidyEnds(const std::u16string& name) {
    const std::size_t first = name.find_first_not_of(u' ');
    const std::size_t last = name.find_last_not_of(u" .");
    if (first == std::u16string::npos || last == std::u16string::npos) return std::u16string();
    return name.substr(first, last - first + 1);
}

std::u16string Decimal(unsigned long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const platform::LocalTime& localTime, std::u16string_view parentFolderName,
                               const VariableResolver& resolver) {
    return MakeDisplayName(templateName, replaceFilenameVariables, hideStartingDigits, localTime, parentFolderName,
                           resolver, AnswerWithDefaultsOrLabels);
}

std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const platform::LocalTime& localTime, std::u16string_view parentFolderName,
                               const VariableResolver& resolver, const QuestionResolver& questions) {
    std::u16string name(templateName);
    // Digits are hidden before expansion, so a name starting with "$YYYY" keeps its year.
    if (hideStartingDigits) HideStartingDigits(name);
    // Most names hold no variable; they need no expanded copy. A question
    // shows what the copy dialog should offer: its default, or its label; the
    // user edits the name there as usual.
    if (replaceFilenameVariables && name.find_first_of(u"$%") != std::u16string::npos) {
        name = ExpandVariables(name, localTime, parentFolderName, resolver, true, questions);
    }
    name = TidyEnds(name);
    if (name.empty()) return std::u16string(templateName);
    return name;
}

std::u16string MakeUniqueName(std::u16string displayName, bool isFolder, UsedNameSet& usedNames) {
    if (usedNames.names.insert(displayName).second) return displayName;

    // "Report (2).docx" reads better than "Report.docx (2)"; a folder's dots
    // are part of its name ("Release 2.0 (2)").
    std::size_t split = displayName.size();
    if (!isFolder) {
        const std::size_t dot = displayName.rfind(u'.');
        if (dot != std::u16string::npos) split = dot;
    }
    const std::u16string_view stem = std::u16string_view(displayName).substr(0, split);
    const std::u16string_view extension = std::u16string_view(displayName).substr(split);

    // Without the number where the last search stopped, a folder of many
    // templates shown under one name would cost the square of their count.
    unsigned long long& last = usedNames.lastNumber.try_emplace({displayName, split}, 1).first->second;
    for (unsigned long long n = last + 1;; ++n) {
        std::u16string candidate;
        candidate.reserve(displayName.size() + 24);
        candidate.append(stem);
        candidate.append(u" (");
        candidate.append(Decimal(n));
        candidate.push_back(u')');
        candidate.append(extension);
        if (usedNames.names.insert(candidate).second) {
            last = n;
            return candidate;
        }
    }
}

std::u16string_view CutForRecord(std::u16string_view name) { return platform::CutWhole(name, kMaxNameUnits); }

}  // namespace seedcraft
