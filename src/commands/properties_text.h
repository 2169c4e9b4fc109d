// The text of the "properties" box: where an entry comes from, which
// configuration file is in force and every setting in effect.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "tree/merged_sources.h"

namespace seedcraft {

// What the box says about a view over several template folders: the origin
// of the entry and what it shadows, and the state of each further folder.
struct MergedFacts {
    // Empty when the entry was not listed from several folders.
    MergedSources sources;
    // One per [MoreTemplates] folder, in order: empty when it could be read,
    // otherwise why not.
    std::vector<std::u16string> folderProblems;
};

// `templatePath` empty means the entry could not be traced to a template.
// `merged` is left out (null) without [MoreTemplates].
std::u16string BuildPropertiesText(const std::u16string& virtualPath, const std::u16string& templatePath,
                                   const Settings& settings, const MergedFacts* merged = nullptr);

}  // namespace seedcraft
