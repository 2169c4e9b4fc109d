// Icons for the entries: the template's own, the generic folder for the link
// entry, none (the host's default) for the root and anything unresolvable.
#pragma once

#include <string>

#include "platform/platform.h"

namespace seedcraft {

// An icon handle of the platform's, to be released by whoever takes it, or
// null. `entry`: the virtual path as the host gave it. `module`: the loaded
// plug-in, beside which the settings may lie.
void* IconFor(const std::u16string& entry, bool smallIcon, platform::ModuleHandle module);

}  // namespace seedcraft
