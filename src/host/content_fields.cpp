// The extra columns the plug-in offers a file manager: their names and types.
// The values come from FsContentGetValueW, beside the other host commands.
#include <algorithm>
#include <cstring>

#include "abi/content_fields.h"
#include "abi/exports.h"

namespace {

struct FieldInfo {
    const char* name;
    int type;
};

constexpr FieldInfo kFields[kContentFieldCount] = {
    {"Order", FT_NUMERIC_32},
    {"Name on disk", FT_STRINGW},
    {"Expanded", FT_BOOLEAN},
};

// `text` cut to fit `size` bytes with its terminator.
void CopyCut(const char* text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace

SC_EXPORT int SC_CALL FsContentGetSupportedField(int fieldIndex, char* fieldName, char* units, int maxLen) {
    if (fieldIndex < 0 || fieldIndex >= kContentFieldCount) return FT_NOMOREFIELDS;
    CopyCut(kFields[fieldIndex].name, fieldName, maxLen);
    CopyCut("", units, maxLen);
    return kFields[fieldIndex].type;
}
