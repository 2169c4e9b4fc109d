#include "finding.h"

#include "console.h"

namespace seedcraft {

std::string FormatFinding(const Finding& finding) {
    // A name that would break the line or read as another is quoted.
    std::string text = ShownName(finding.file);
    if (finding.line > 0) text += ":" + std::to_string(finding.line);
    return text + ": " + finding.message + "\n";
}

}  // namespace seedcraft
