// Virtual paths as the user types them and as the plug-in expects them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seedcraft {

// "Projects/Plan.md", "\Projects\Plan.md\" and "/Projects//Plan.md" all name
// \Projects\Plan.md: either slash separates, the leading one is optional and
// empty parts are dropped. Empty input is the root "\".
std::u16string VirtualPathFromUser(std::u16string_view typed);

// "\" for the root and for entries at the root.
std::u16string ParentOf(std::u16string_view virtualPath);
// The display name after the last backslash; empty for the root.
std::u16string NameOf(std::u16string_view virtualPath);
std::u16string ChildOf(std::u16string_view folder, std::u16string_view name);
// The names along a virtual path; none for the root.
std::vector<std::u16string> PartsOf(std::u16string_view virtualPath);

inline bool IsRoot(std::u16string_view virtualPath) { return virtualPath == u"\\"; }

}  // namespace seedcraft
