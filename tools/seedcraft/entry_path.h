// Virtual paths as the user types them and as the plug-in expects them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "abi/records.h"
#include "tree/virtual_path.h"

namespace seedcraft {

// "Projects/Plan.md", "/Projects/Plan.md/" and "/Projects//Plan.md" all name
// the entry Plan.md in Projects: the leading separator is optional and empty
// parts are dropped. "/" separates everywhere; on Windows "\" does too, while
// natively it is an ordinary character of a name, as in any Linux file name.
// Empty input is the root.
std::u16string VirtualPathFromUser(std::u16string_view typed);

// The root for the root and for entries at the root.
std::u16string ParentOf(std::u16string_view virtualPath);
// The display name after the last separator; empty for the root.
std::u16string NameOf(std::u16string_view virtualPath);
std::u16string ChildOf(std::u16string_view folder, std::u16string_view name);
// The names along a virtual path; none for the root.
std::vector<std::u16string> PartsOf(std::u16string_view virtualPath);

inline constexpr char16_t kRoot[] = {kVirtualSeparator, u'\0'};
inline bool IsRoot(std::u16string_view virtualPath) { return virtualPath == kRoot; }

}  // namespace seedcraft
