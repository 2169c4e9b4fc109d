// The extra columns for the host: the fields it may show, the column set it
// may build from them on its own, and one entry's value of one field in the
// host's buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
    // In the default view; negative: aligned to the right.
    int width;
};

constexpr FieldInfo kFields[abi::kContentFieldCount] = {
    {"Order", abi::FT_NUMERIC_32, Column::Order, -65},
    {"Name on disk", abi::FT_STRINGW, Column::NameOnDisk, 200},
    {"Expanded", abi::FT_BOOLEAN, Column::Expanded, 80},
};

// The host's own name and extension columns come first in the default view.
constexpr int kNameWidth = 180;
constexpr int kExtensionWidth = 50;

// The host splits a view's lists at the two characters "\" and "n"; a real
// line break between columns brings it down.
constexpr std::string_view kViewSeparator = "\\n";

struct DefaultView {
    std::string contents;
    std::string headers;
    std::string widths;
};

DefaultView MakeDefaultView() {
    DefaultView view;
    view.widths = std::to_string(kNameWidth) + "," + std::to_string(kExtensionWidth);
    for (const FieldInfo& field : kFields) {
        if (!view.contents.empty()) {
            view.contents += kViewSeparator;
            view.headers += kViewSeparator;
        }
        // The host puts its own name for the plug-in in place of "<fs>".
        view.contents += std::string("[=<fs>.") + field.name + "]";
        view.headers += field.name;
        view.widths += "," + std::to_string(field.width);
    }
    return view;
}

// All of the view's texts fit, or the host gets none of them.
template <typename Char>
bool PutDefaultView(Char* contents, Char* headers, Char* widths, Char* options, int maxLen) {
    if (contents == nullptr || headers == nullptr || widths == nullptr || maxLen <= 0) return false;
    const DefaultView view = MakeDefaultView();
    const std::size_t room = static_cast<std::size_t>(maxLen);
    for (const std::string* text : {&view.contents, &view.headers, &view.widths}) {
        if (text->size() >= room) return false;
    }
    const auto put = [](const std::string& text, Char* out) {
        // ASCII only, so a byte is a character in either width.
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = Char(0);
    };
    put(view.contents, contents);
    put(view.headers, headers);
    put(view.widths, widths);
    if (options != nullptr) options[0] = Char(0);
    return true;
}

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

SC_EXPORT int SC_CALL abi::FsContentGetDefaultViewW(HostWideChar* viewContents, HostWideChar* viewHeaders,
                                                    HostWideChar* viewWidths, HostWideChar* viewOptions, int maxLen) {
    return GuardExport(0, [&] { return PutDefaultView(viewContents, viewHeaders, viewWidths, viewOptions, maxLen) ? 1 : 0; });
}

SC_EXPORT int SC_CALL abi::FsContentGetDefaultView(char* viewContents, char* viewHeaders, char* viewWidths,
                                                   char* viewOptions, int maxLen) {
    return GuardExport(0, [&] { return PutDefaultView(viewContents, viewHeaders, viewWidths, viewOptions, maxLen) ? 1 : 0; });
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
