/*
 * Cuts the extension, dot included, from the last component of a virtual path.
 */
#include "creation/extension_of.h"
#include "tree/virtual_path.h"

namespace seedcraft {

std::u16string ExtensionOf(std::u16string_view virtualPath) {
    // A name holds neither the separator nor "/".
    constexpr char16_t kBreaks[] = {kVirtualSeparator, u'/', u'\0'};
    const std::size_t slash = virtualPath.find_last_of(kBreaks);
    const std::u16string_view last = slash == std::u16string_view::npos ? virtualPath : virtualPath.substr(slash + 1);
    // Searching only the last component keeps a folder's dot out: "v1.2/readme" gives nothing,
    // while "v1.2/a.tar.gz" gives ".gz".
    const std::size_t dot = last.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    return std::u16string(last.substr(dot));
}

}  // namespace seedcraft
