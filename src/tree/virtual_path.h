// Paths inside the virtual folder: "\" then display names joined by "\".
#pragma once

#include <string>
#include <string_view>

std::u16string NormalizeVirtualPath(const char16_t* hostPath);
std::u16string ParentVirtualPath(std::u16string_view path);
std::u16string LastComponent(std::u16string_view path);
std::u16string ChildVirtualPath(std::u16string_view folder, std::u16string_view name);
