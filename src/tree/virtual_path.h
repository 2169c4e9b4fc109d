// Paths inside the virtual folder: the separator, then display names joined
// by it ("\Projects\Plan.md" on Windows, "/Projects/Plan.md" natively).
#pragma once

#include <string>
#include <string_view>

#include "abi/records.h"

inline constexpr char16_t kVirtualRoot[] = {kVirtualSeparator, u'\0'};

// The root as the host names it; an empty path means the root too.
inline bool IsVirtualRoot(std::u16string_view path) { return path.empty() || path == kVirtualRoot; }

std::u16string NormalizeVirtualPath(const char16_t* hostPath);
std::u16string ParentVirtualPath(std::u16string_view path);
std::u16string LastComponent(std::u16string_view path);
std::u16string ChildVirtualPath(std::u16string_view folder, std::u16string_view name);
