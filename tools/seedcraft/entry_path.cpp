/*
 * Turns a typed path into one normal form, with a leading separator and single ones between names,
 * and splits that form into its names.
 */
#include "entry_path.h"

namespace seedcraft {
namespace {

bool IsTypedSeparator(char16_t c) { return c == u'/' || c == kVirtualSeparator; }

}  // namespace

std::u16string VirtualPathFromUser(std::u16string_view typed) {
    std::u16string path = kVirtualRoot;
    for (char16_t c : typed) {
        if (IsTypedSeparator(c)) {
            if (path.back() != kVirtualSeparator) path += kVirtualSeparator;
        } else {
            path += c;
        }
    }
    if (path.size() > 1 && path.back() == kVirtualSeparator) path.pop_back();
    return path;
}

std::vector<std::u16string> PartsOf(std::u16string_view virtualPath) {
    std::vector<std::u16string> parts;
    // Index 0 is the leading separator: "/a/b" gives a from 1 and b from 3, and the root never
    // enters the loop.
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
