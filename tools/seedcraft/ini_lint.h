// The lint of a Seedcraft.ini: reads it line by line with the plug-in's reader and
// reports what the plug-in silently ignores or reads differently from what
// its author likely meant. It reports; it never decides a setting.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finding.h"

namespace seedcraft {

struct IniLint {
    Findings findings;  // `file` left empty for the caller
    // Where the settings that later checks report on are written; 0 when absent.
    int templatesPathLine = 0;
    int linkLine = 0;
    // Each [MoreTemplates] label the plug-in takes, with its line.
    std::vector<std::pair<std::u16string, int>> folderLines;
};

IniLint LintIni(std::string_view bytes);

}  // namespace seedcraft
