#include "tree/virtual_path.h"

namespace {
constexpr char16_t kBackslash = u'\\';
}

std::u16string NormalizeVirtualPath(const char16_t* hostPath) {
    std::u16string path = hostPath != nullptr ? std::u16string(hostPath) : std::u16string();
    if (path.empty()) return std::u16string(1, kBackslash);
    // Only trailing backslashes go: the host adds one to folders at times, and
    // "\A\" must meet the registry key "\A".
    while (path.size() > 1 && path.back() == kBackslash) path.pop_back();
    return path;
}

std::u16string ParentVirtualPath(std::u16string_view path) {
    const std::size_t last = path.rfind(kBackslash);
    if (last == std::u16string_view::npos || last == 0) return std::u16string(1, kBackslash);
    return std::u16string(path.substr(0, last));
}

std::u16string LastComponent(std::u16string_view path) {
    const std::size_t last = path.rfind(kBackslash);
    if (last == std::u16string_view::npos) return std::u16string(path);
    return std::u16string(path.substr(last + 1));
}

std::u16string ChildVirtualPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string child;
    child.reserve(folder.size() + 1 + name.size());
    if (folder != u"\\") child.append(folder);
    child.push_back(kBackslash);
    child.append(name);
    return child;
}
