#include "entry_path.h"

namespace seedcraft {

std::u16string VirtualPathFromUser(std::u16string_view typed) {
    std::u16string path = u"\\";
    for (char16_t c : typed) {
        if (c == u'/' || c == u'\\') {
            if (path.back() != u'\\') path += u'\\';
        } else {
            path += c;
        }
    }
    if (path.size() > 1 && path.back() == u'\\') path.pop_back();
    return path;
}

std::u16string ParentOf(std::u16string_view virtualPath) {
    const std::size_t last = virtualPath.find_last_of(u'\\');
    if (last == std::u16string_view::npos || last == 0) return u"\\";
    return std::u16string(virtualPath.substr(0, last));
}

std::u16string NameOf(std::u16string_view virtualPath) {
    const std::size_t last = virtualPath.find_last_of(u'\\');
    return std::u16string(last == std::u16string_view::npos ? virtualPath : virtualPath.substr(last + 1));
}

std::u16string ChildOf(std::u16string_view folder, std::u16string_view name) {
    std::u16string child(folder);
    if (!IsRoot(folder)) child += u'\\';
    child += name;
    return child;
}

std::vector<std::u16string> PartsOf(std::u16string_view virtualPath) {
    std::vector<std::u16string> parts;
    std::size_t start = 1;
    while (start < virtualPath.size()) {
        std::size_t end = virtualPath.find(u'\\', start);
        if (end == std::u16string_view::npos) end = virtualPath.size();
        parts.emplace_back(virtualPath.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace seedcraft
