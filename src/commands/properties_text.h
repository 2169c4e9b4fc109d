// The text of the "properties" box: where an entry comes from, which
// configuration file is in force and every setting in effect.
#pragma once

#include <string>

#include "config/settings.h"

// `templatePath` empty means the entry could not be traced to a template.
std::u16string BuildPropertiesText(const std::u16string& virtualPath, const std::u16string& templatePath,
                                   const Settings& settings);
