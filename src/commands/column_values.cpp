/*
 * Answers a request for one extra column of one entry. ColumnValueFor resolves the path anew on
 * each call and keeps nothing itself; the template path, order and expansion flag that come back
 * decide the value. The result's kind tells the caller whether to read the number, the text or
 * neither.
 */
#include "commands/column_values.h"

#include "tree/entry.h"

namespace seedcraft {

namespace {

std::u16string NameOnDisk(const std::u16string& templatePath) { return std::u16string(platform::FileNameOf(templatePath)); }

ColumnValue Number(ColumnValue::Kind kind, std::int32_t number) {
    ColumnValue value;
    value.kind = kind;
    value.number = number;
    return value;
}

}  // namespace

ColumnValue ColumnValueFor(const std::u16string& entryPath, Column column, platform::ModuleHandle module) {
    const EntryDescription entry = ResolveEntry(entryPath.c_str(), module);
    // The root and the link entry stand for no template.
    if (entry.kind == EntryKind::Root || entry.kind == EntryKind::Link) return {};
    // Tested after the root and the link, which are to show as Empty, not Missing.
    if (entry.templatePath.empty()) return {ColumnValue::Kind::Missing};

    switch (column) {
        case Column::Order:
        {
            const std::optional<std::int32_t> place = entry.order.Value();
            // Without a place the cell stays Empty, so it can't be mistaken for the number 0.
            return place ? Number(ColumnValue::Kind::Number, *place) : ColumnValue{};
        }
        case Column::NameOnDisk: {
            ColumnValue value;
            value.kind = ColumnValue::Kind::Text;
            value.text = NameOnDisk(entry.templatePath);
            return value;
        }
        case Column::Expanded: {
            // Told of the template as it is now, not as it was listed.
            const std::uint32_t attributes = platform::FileAttributes(entry.templatePath);
            // The template can vanish after the path was resolved.
            if (attributes == platform::kInvalidAttributes) return {ColumnValue::Kind::Missing};
            if ((attributes & platform::kAttributeDirectory) != 0) return {};
            return Number(ColumnValue::Kind::Flag, entry.expandContents ? 1 : 0);
        }
    }
    return {};
}

}  // namespace seedcraft
