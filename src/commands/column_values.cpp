/*
 * Turns an entry's virtual path into the value of one extra column. The root and the link entry
 * drop out as Empty; for the rest, settings are loaded on each call and the path is resolved to a
 * template on disk. Order and NameOnDisk then come from the text of that path alone, while
 * Expanded also asks the file system for the attributes.
 */
#include "commands/column_values.h"

#include <optional>

#include "commands/order_number.h"
#include "config/settings.h"
#include "creation/extension_of.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace seedcraft {

namespace {

std::u16string NameOnDisk(const std::u16string& templatePath) {
    const std::size_t separator = templatePath.find_last_of(platform::kPathSeparator);
    return separator == std::u16string::npos ? templatePath : templatePath.substr(separator + 1);
}

ColumnValue Number(ColumnValue::Kind kind, std::int32_t number) {
    ColumnValue value;
    value.kind = kind;
    value.number = number;
    return value;
}

}  // namespace

ColumnValue ColumnValueFor(const std::u16string& entry, Column column, platform::ModuleHandle module) {
    const std::u16string virtualPath = NormalizeVirtualPath(entry.c_str());
    // The root and the link entry stand for no template.
    if (virtualPath == kVirtualRoot || IsLinkEntry(virtualPath)) return {};
    const Settings settings = LoadSettings(module);
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, settings);
    if (templatePath.empty()) return {ColumnValue::Kind::Missing};

    switch (column) {
        case Column::Order: {
            const std::optional<int> order = OrderNumber(NameOnDisk(templatePath));
            // A name without a usable number gives Empty, not 0, so it stays distinct from a name
            // such as "0 Draft.md".
            return order ? Number(ColumnValue::Kind::Number, *order) : ColumnValue{};
        }
        case Column::NameOnDisk: {
            ColumnValue value;
            value.kind = ColumnValue::Kind::Text;
            value.text = NameOnDisk(templatePath);
            return value;
        }
        case Column::Expanded: {
            const std::uint32_t attributes = platform::FileAttributes(templatePath);
            // The path was resolved but its attributes cannot be read, so it counts as Missing,
            // not as "not expanded".
            if (attributes == platform::kInvalidAttributes) return {ColumnValue::Kind::Missing};
            if ((attributes & platform::kAttributeDirectory) != 0) return {};
            // The same test as the copy's own.
            const std::u16string extension = ExtensionOf(virtualPath);
            // An entry without an extension is never expanded, whatever the set holds.
            const bool expanded = !extension.empty() && settings.ReplaceContentVariables.count(extension) != 0;
            return Number(ColumnValue::Kind::Flag, expanded ? 1 : 0);
        }
    }
    return {};
}

}  // namespace seedcraft
