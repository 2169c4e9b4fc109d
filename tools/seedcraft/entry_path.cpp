/*
 * Builds and splits virtual paths as plain text, without asking the plug-in or the disk.
 * VirtualPathFromUser puts typed text into the form the other functions expect: a leading
 * separator, single separators between names and none at the end, except for the root, which is a
 * separator alone.
 */
#include "entry_path.h"

namespace seedcraft {
namespace {

bool IsTypedSeparator(char16_t c) { return c == u'/' || c == kVirtualSeparator; }

}  // namespace

std::u16string VirtualPathFromUser(std::u16string_view typed) {
    std::u16string path = kRoot;
    for (char16_t c : typed) {
        if (IsTypedSeparator(c)) {
            if (path.back() != kVirtualSeparator) path += kVirtualSeparator;
        } else {
            path += c;
        }
    }
    // The size test keeps the root, whose only character is the separator.
    if (path.size() > 1 && path.back() == kVirtualSeparator) path.pop_back();
    return path;
}

std::u16string ParentOf(std::u16string_view virtualPath) {
    const std::size_t last = virtualPath.find_last_of(kVirtualSeparator);
    if (last == std::u16string_view::npos || last == 0) return kRoot;
    return std::u16string(virtualPath.substr(0, last));
}

std::u16string NameOf(std::u16string_view virtualPath) {
    const std::size_t last = virtualPath.find_last_of(kVirtualSeparator);
    return std::u16string(last == std::u16string_view::npos ? virtualPath : virtualPath.substr(last + 1));
}

std::u16string ChildOf(std::u16string_view folder, std::u16string_view name) {
    std::u16string child(folder);
    // The root already ends with the separator, and a second one would make an empty part.
    if (!IsRoot(folder)) child += kVirtualSeparator;
    child += name;
    return child;
}

std::vector<std::u16string> PartsOf(std::u16string_view virtualPath) {
    std::vector<std::u16string> parts;
    // Skips the leading separator, so the root, of length 1, yields no parts, while the path of
    // Plan.md in Projects yields two.
    std::size_t start = 1;
    while (start < virtualPath.size()) {
        std::size_t end = virtualPath.find(kVirtualSeparator, start);
        if (end == std::u16string_view::npos) end = virtualPath.size();
        parts.emplace_back(virtualPath.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace seedcraft
