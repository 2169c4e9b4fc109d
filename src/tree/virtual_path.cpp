#include "tree/virtual_path.h"

namespace seedcraft {

std::u16string NormalizeVirtualPath(const char16_t* hostPath) {
    std::u16string path = hostPath != nullptr ? std::u16string(hostPath) : std::u16string();
    if (path.empty()) return std::u16string(1, kVirtualSeparator);
    // Only trailing separators go: the host adds one to a folder it copies
    // whole, and "\A\" must meet the registry key "\A".
    while (path.size() > 1 && path.back() == kVirtualSeparator) path.pop_back();
    return path;
}

// The root is its own parent: "\A\B" gives "\A", but "\A" and "\" both give "\".
std::u16string ParentVirtualPath(std::u16string_view path) {
    const std::size_t last = path.rfind(kVirtualSeparator);
    if (last == std::u16string_view::npos || last == 0) return std::u16string(1, kVirtualSeparator);
    return std::u16string(path.substr(0, last));
}

std::u16string LastComponent(std::u16string_view path) {
    const std::size_t last = path.rfind(kVirtualSeparator);
    if (last == std::u16string_view::npos) return std::u16string(path);
    return std::u16string(path.substr(last + 1));
}

std::u16string ChildVirtualPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string child;
    ChildVirtualPathInto(folder, name, child);
    return child;
}

// `child` is cleared first, so neither view may point into it.
void ChildVirtualPathInto(std::u16string_view folder, std::u16string_view name, std::u16string& child) {
    child.clear();
    child.reserve(folder.size() + 1 + name.size());
    // The root already is the separator; appending it too would turn "\" and "A" into "\\A".
    if (folder != kVirtualRoot) child.append(folder);
    child.push_back(kVirtualSeparator);
    child.append(name);
}

std::u16string ExtensionOf(std::u16string_view virtualPath) {
    // A name holds neither the separator nor "/".
    constexpr char16_t kBreaks[] = {kVirtualSeparator, u'/', u'\0'};
    const std::size_t slash = virtualPath.find_last_of(kBreaks);
    const std::u16string_view last = slash == std::u16string_view::npos ? virtualPath : virtualPath.substr(slash + 1);
    const std::size_t dot = last.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    return std::u16string(last.substr(dot));
}

}  // namespace seedcraft
