/*
 * Converts between UTF-16 strings and paths unit by unit, which works because wchar_t is 16 bits
 * wide on Windows.
 */
#include "platform/program.h"

namespace seedcraft::platform {

std::filesystem::path ToFsPath(std::u16string_view text) {
    return std::filesystem::path(std::wstring(text.begin(), text.end()));
}

std::u16string FromFsPath(const std::filesystem::path& path) {
    const std::wstring wide = path.wstring();
    return std::u16string(wide.begin(), wide.end());
}

}  // namespace seedcraft::platform
