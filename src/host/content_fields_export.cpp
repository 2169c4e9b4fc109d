// The extra columns for the host: the fields it may show, and one entry's
// value of one field in the host's buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "abi/content_fields.h"
#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "commands/column_values.h"
#include "host/export_guard.h"
#include "platform/surrogates.h"

namespace seedcraft {

namespace {

struct FieldInfo {
    const char* name;
    int type;
    Column column;
};

constexpr FieldInfo kFields[abi::kContentFieldCount] = {
    {"Order", abi::FT_NUMERIC_32, Column::Order},
    {"Name on disk", abi::FT_STRINGW, Column::NameOnDisk},
    {"Expanded", abi::FT_BOOLEAN, Column::Expanded},
};

// `text` cut to fit `size` bytes with its terminator.
void CopyCut(const char* text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// The host's buffer is `maxLen` bytes; numbers and booleans take four.
int PutNumber(std::int32_t number, int type, void* fieldValue, int maxLen) {
    if (maxLen < static_cast<int>(sizeof number)) return abi::FT_FIELDEMPTY;
    std::memcpy(fieldValue, &number, sizeof number);
    return type;
}

// Cut to the buffer, never inside a surrogate pair, and terminated.
int PutText(std::u16string_view text, void* fieldValue, int maxLen) {
    const int units = maxLen / static_cast<int>(sizeof(char16_t));
    if (units < 1) return abi::FT_FIELDEMPTY;
    std::u16string terminated(platform::CutWhole(text, static_cast<std::size_t>(units - 1)));
    terminated += u'\0';
    std::memcpy(fieldValue, terminated.data(), terminated.size() * sizeof(char16_t));
    return abi::FT_STRINGW;
}

int ToFieldResult(const ColumnValue& value, void* fieldValue, int maxLen) {
    switch (value.kind) {
        case ColumnValue::Kind::Empty: return abi::FT_FIELDEMPTY;
        case ColumnValue::Kind::Missing: return abi::FT_FILEERROR;
        case ColumnValue::Kind::Number: return PutNumber(value.number, abi::FT_NUMERIC_32, fieldValue, maxLen);
        case ColumnValue::Kind::Flag: return PutNumber(value.number, abi::FT_BOOLEAN, fieldValue, maxLen);
        case ColumnValue::Kind::Text: return PutText(value.text, fieldValue, maxLen);
    }
    return abi::FT_FILEERROR;
}

}  // namespace

SC_EXPORT int SC_CALL abi::FsContentGetSupportedField(int fieldIndex, char* fieldName, char* units, int maxLen) {
    if (fieldIndex < 0 || fieldIndex >= kContentFieldCount) return FT_NOMOREFIELDS;
    CopyCut(kFields[fieldIndex].name, fieldName, maxLen);
    CopyCut("", units, maxLen);
    return kFields[fieldIndex].type;
}

SC_EXPORT int SC_CALL abi::FsContentGetValueW(const HostWideChar* fileName, int fieldIndex, int /*unitIndex*/,
                                              void* fieldValue, int maxLen, int /*flags*/) {
    return GuardExport(FT_FILEERROR, [&] {
        if (fieldIndex < 0 || fieldIndex >= kContentFieldCount) return FT_NOSUCHFIELD;
        if (fileName == nullptr || fieldValue == nullptr) return FT_FILEERROR;
        // Everything that can fail happens before the host's buffer is written.
        const ColumnValue value = ColumnValueFor(AsChar16(fileName), kFields[fieldIndex].column, LoadedModule());
        return ToFieldResult(value, fieldValue, maxLen);
    });
}

}  // namespace seedcraft
