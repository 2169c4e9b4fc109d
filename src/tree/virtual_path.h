// Paths inside the virtual folder: the separator, then display names joined
// by it ("\Projects\Plan.md" on Windows, "/Projects/Plan.md" natively).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace seedcraft {

// Virtual paths as the host spells them: the root is the separator alone and
// each name follows a separator. Windows hosts separate with "\". Hosts on
// Linux separate with "/", the one character a Linux file name cannot hold;
// there "\" is an ordinary character of names, so it never separates.
inline constexpr char16_t kVirtualSeparator = platform::kWindows ? u'\\' : u'/';

// The longest name or path a host's buffer holds, its terminator included.
inline constexpr std::size_t kHostPathUnits = 260;

inline constexpr char16_t kVirtualRoot[] = {kVirtualSeparator, u'\0'};

// The root as the host names it; an empty path means the root too.
inline bool IsVirtualRoot(std::u16string_view path) { return path.empty() || path == kVirtualRoot; }

std::u16string NormalizeVirtualPath(const char16_t* hostPath);
std::u16string ParentVirtualPath(std::u16string_view path);
std::u16string LastComponent(std::u16string_view path);
std::u16string ChildVirtualPath(std::u16string_view folder, std::u16string_view name);
// The same into `child`, whose memory a listing reuses row after row.
void ChildVirtualPathInto(std::u16string_view folder, std::u16string_view name, std::u16string& child);

// The extension that decides whether an entry's contents are expanded: the
// last component's text from its last dot on (".md"); empty without a dot.
std::u16string ExtensionOf(std::u16string_view virtualPath);

}  // namespace seedcraft
