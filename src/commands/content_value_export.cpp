// The values of the extra columns for one entry: the order number and the
// name on disk, which the shown name hides, and whether copying the entry
// expands the variables in its text.
#include <cstdint>
#include <cstring>
#include <string>

#include "abi/content_fields.h"
#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "commands/order_number.h"
#include "config/settings.h"
#include "creation/extension_of.h"
#include "platform/common/export_guard.h"
#include "platform/platform.h"
#include "platform/surrogates.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace {

// The host's buffer is `maxLen` bytes; numbers and booleans take four.
int PutNumber(std::int32_t value, int type, void* fieldValue, int maxLen) {
    // Tested before the write, so a buffer that is too small is left untouched and the column
    // stays empty.
    if (maxLen < static_cast<int>(sizeof value)) return FT_FIELDEMPTY;
    // The host passes an untyped pointer; copying bytes makes no assumption about its alignment.
    std::memcpy(fieldValue, &value, sizeof value);
    return type;
}

int PutText(std::u16string_view text, void* fieldValue, int maxLen) {
    // `maxLen` counts bytes: 10 bytes are 5 units, room for 4 units of text and the terminator. An
    // odd last byte goes unused.
    const int units = maxLen / static_cast<int>(sizeof(char16_t));
    // Without room for a terminator, `units - 1` below could turn negative and become a huge size
    // once cast.
    if (units < 1) return FT_FIELDEMPTY;
    const std::u16string_view cut = platform::CutWhole(text, static_cast<std::size_t>(units - 1));
    std::u16string terminated(cut);
    // The view carries no terminator, so it is added to the copy, where size() then counts it:
    // "ab" copies 3 units, 6 bytes.
    terminated += u'\0';
    std::memcpy(fieldValue, terminated.data(), terminated.size() * sizeof(char16_t));
    return FT_STRINGW;
}

std::u16string NameOnDisk(const std::u16string& templatePath) {
    const std::size_t separator = templatePath.find_last_of(platform::kPathSeparator);
    return separator == std::u16string::npos ? templatePath : templatePath.substr(separator + 1);
}

int ContentValue(const HostWideChar* fileName, int fieldIndex, void* fieldValue, int maxLen) {
    // The index is tested before the pointers, so an unknown field gives FT_NOSUCHFIELD even when
    // both are null.
    if (fieldIndex < 0 || fieldIndex >= kContentFieldCount) return FT_NOSUCHFIELD;
    if (fileName == nullptr || fieldValue == nullptr) return FT_FILEERROR;
    const std::u16string virtualPath = NormalizeVirtualPath(AsChar16(fileName));
    // The link entry and the root stand for no template.
    if (virtualPath == kVirtualRoot || IsLinkEntry(virtualPath)) return FT_FIELDEMPTY;
    const Settings settings = LoadSettings(LoadedModule());
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, settings);
    if (templatePath.empty()) return FT_FILEERROR;

    switch (fieldIndex) {
        case kOrderField: {
            const std::optional<int> order = OrderNumber(NameOnDisk(templatePath));
            // "01 Notes.md" stores 1 and returns FT_NUMERIC_32. No leading number and a buffer
            // below four bytes both end as FT_FIELDEMPTY.
            return order ? PutNumber(*order, FT_NUMERIC_32, fieldValue, maxLen) : FT_FIELDEMPTY;
        }
        case kNameOnDiskField:
            return PutText(NameOnDisk(templatePath), fieldValue, maxLen);
        case kExpandedField: {
            const std::uint32_t attributes = platform::FileAttributes(templatePath);
            if (attributes == platform::kInvalidAttributes) return FT_FILEERROR;
            // A folder has no text of its own to expand, so the column is empty instead of "no".
            if ((attributes & platform::kAttributeDirectory) != 0) return FT_FIELDEMPTY;
            // The same test as the copy's own.
            const std::u16string extension = ExtensionOf(virtualPath);
            // The extension is that of the virtual path, not of the template's name on disk.
            const bool expanded = !extension.empty() && settings.ReplaceContentVariables.count(extension) != 0;
            return PutNumber(expanded ? 1 : 0, FT_BOOLEAN, fieldValue, maxLen);
        }
        // The range test at the top already turns such an index away; this gives the switch an
        // answer on every path.
        default:
            return FT_NOSUCHFIELD;
    }
}

}  // namespace

SC_EXPORT int SC_CALL FsContentGetValueW(const HostWideChar* fileName, int fieldIndex, int /*unitIndex*/,
                                         void* fieldValue, int maxLen, int /*flags*/) {
    // The work builds strings and may fail to allocate; FT_FILEERROR is the answer handed to the
    // guard for such a failure.
    return platform::GuardExport(FT_FILEERROR, [&] { return ContentValue(fileName, fieldIndex, fieldValue, maxLen); });
}
