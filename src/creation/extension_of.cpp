#include "creation/extension_of.h"

std::u16string ExtensionOf(std::u16string_view virtualPath) {
    const std::size_t slash = virtualPath.find_last_of(u"\\/");
    const std::u16string_view last = slash == std::u16string_view::npos ? virtualPath : virtualPath.substr(slash + 1);
    const std::size_t dot = last.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    return std::u16string(last.substr(dot));
}
