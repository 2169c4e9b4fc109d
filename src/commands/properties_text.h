// The text of the "properties" box: where an entry comes from, which
// configuration file is in force and every setting in effect.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "tree/entry.h"

namespace seedcraft {

// Why each [MoreTemplates] folder adds nothing to the view, in the user's
// words, in order: empty for one that can be read.
std::vector<std::u16string> TemplateFolderProblems(const Settings& settings);

// An entry without a template path could not be traced to a template. The
// questions a copy asks are told when the entry was described with them,
// and only when there are any.
// `folderProblems`: TemplateFolderProblems of the entry's settings.
std::u16string BuildPropertiesText(const EntryDescription& entry,
                                   const std::vector<std::u16string>& folderProblems = {});

}  // namespace seedcraft
