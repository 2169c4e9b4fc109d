// The extension that decides whether an entry's contents are expanded.
#pragma once

#include <string>
#include <string_view>

namespace seedcraft {

// The last component's text from its last dot on (".md"); empty without a dot.
std::u16string ExtensionOf(std::u16string_view virtualPath);

}  // namespace seedcraft
