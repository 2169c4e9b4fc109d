#include "platform/common/utf8.h"
#include "platform/program.h"

namespace platform {

std::filesystem::path ToFsPath(std::u16string_view text) { return std::filesystem::path(utf8::Encode(text)); }

std::u16string FromFsPath(const std::filesystem::path& path) { return utf8::DecodeLenient(path.native()); }

}  // namespace platform
