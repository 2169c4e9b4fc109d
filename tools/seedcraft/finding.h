// One problem that `check` reports: where it is and what it means.
#pragma once

#include <string>
#include <vector>

namespace seedcraft {

struct Finding {
    std::u16string file;  // on-disk path, in the platform's form
    int line = 0;         // 1-based; 0 when the problem is the file's name, not a line of it
    std::string message;  // UTF-8, one sentence, no trailing newline
};

using Findings = std::vector<Finding>;

// "file:line: message" (or "file: message") and a newline.
std::string FormatFinding(const Finding& finding);

}  // namespace seedcraft
