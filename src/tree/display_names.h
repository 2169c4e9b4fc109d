// From a template's name on disk to the name the user sees.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/ascii_case.h"
#include "variables/snapshot.h"

using UsedNameSet = std::set<std::u16string, platform::AsciiNoCaseLess>;

std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables,
                               bool hideStartingDigits, const SystemTime& localTime,
                               std::u16string_view parentFolderName, const VariableResolver& resolver);

std::u16string MakeUniqueName(const std::u16string& displayName, bool isFolder, UsedNameSet& usedNames);
