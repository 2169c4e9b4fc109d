/*
 * Turns a finding into one line of report text, with the line number only when positive.
 */
#include "finding.h"

#include "console.h"

namespace seedcraft {

std::string FormatFinding(const Finding& finding) {
    std::string text = ToUtf8(finding.file);
    if (finding.line > 0) text += ":" + std::to_string(finding.line);
    return text + ": " + finding.message + "\n";
}

}  // namespace seedcraft
