/*
 * Converts UTF-16 text to std::filesystem::path and back, going through the path's native bytes in
 * both directions.
 */
#include "platform/platform.h"
#include "platform/program.h"

namespace seedcraft::platform {

std::filesystem::path ToFsPath(std::u16string_view text) { return std::filesystem::path(WideToNameBytes(text)); }

std::u16string FromFsPath(const std::filesystem::path& path) { return NameBytesToWide(path.native()); }

}  // namespace seedcraft::platform
