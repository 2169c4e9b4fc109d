// Virtual paths as the user types them; the plug-in's own rules
// (tree/virtual_path.h) for everything else about them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tree/virtual_path.h"

namespace seedcraft {

// "Projects/Plan.md", "/Projects/Plan.md/" and "/Projects//Plan.md" all name
// the entry Plan.md in Projects: the leading separator is optional and empty
// parts are dropped. "/" separates everywhere; on Windows "\" does too, while
// natively it is an ordinary character of a name, as in any Linux file name.
// Empty input is the root.
std::u16string VirtualPathFromUser(std::u16string_view typed);

// The names along a virtual path; none for the root.
std::vector<std::u16string> PartsOf(std::u16string_view virtualPath);

}  // namespace seedcraft
