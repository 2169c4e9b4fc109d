#include "listing.h"

#include <algorithm>
#include <cstdio>

#include "console.h"
#include "entry_path.h"
#include "platform/ascii_case.h"
#include "platform/program.h"

namespace seedcraft {
namespace {

Row RowOf(const FindDataW& record) {
    Row row;
    const char16_t* name = WideName(record);
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(kMaxPath) && name[length] != u'\0') ++length;
    row.name.assign(name, length);
    row.attributes = record.dwFileAttributes;
    row.size = (static_cast<std::uint64_t>(record.nFileSizeHigh) << 32) | record.nFileSizeLow;
    row.lastWrite = FileTimeToU64(record.ftLastWriteTime);
    return row;
}

}  // namespace

std::optional<std::vector<Row>> ListRows(const PluginExports& plugin, const std::u16string& virtualPath,
                                         std::uint32_t* failure) {
    std::vector<Row> rows;
    FindDataW record{};
    const HostHandle handle = plugin.findFirstW(reinterpret_cast<const HostWideChar*>(virtualPath.c_str()), &record);
    if (handle == kInvalidHostHandle) {
        const std::uint32_t error = platform::GetLastErrorCode();
        if (failure != nullptr) *failure = error;
        if (error == kErrorNoMoreFiles) return rows;
        return std::nullopt;
    }
    do {
        rows.push_back(RowOf(record));
        record = FindDataW{};
    } while (plugin.findNextW(handle, &record) != 0);
    plugin.findClose(handle);
    return rows;
}

std::optional<Row> FindEntry(const PluginExports& plugin, const std::u16string& virtualPath) {
    if (IsRoot(virtualPath)) return std::nullopt;
    const std::u16string name = NameOf(virtualPath);
    const std::optional<std::vector<Row>> siblings = ListRows(plugin, ParentOf(virtualPath));
    if (!siblings) return std::nullopt;
    for (const Row& row : *siblings) {
        if (platform::EqualsAsciiNoCase(row.name, name)) return row;
    }
    return std::nullopt;
}

Folder ReadFolder(const PluginExports& plugin, const std::u16string& virtualPath) {
    Folder folder;
    if (!IsRoot(virtualPath)) {
        const std::optional<Row> entry = FindEntry(plugin, virtualPath);
        if (!entry) {
            folder.state = FolderState::Missing;
            return folder;
        }
        if (!entry->IsFolder()) {
            folder.state = FolderState::NotAFolder;
            return folder;
        }
    }
    std::uint32_t failure = 0;
    std::optional<std::vector<Row>> rows = ListRows(plugin, virtualPath, &failure);
    if (!rows) {
        folder.state = IsRoot(virtualPath) ? FolderState::RootUnreadable : FolderState::Missing;
        return folder;
    }
    folder.rows = std::move(*rows);
    return folder;
}

std::string FormatLocalTime(std::uint64_t fileTime) {
    const std::optional<platform::LocalTime> t = platform::ShownTimeOf(fileTime);
    if (!t) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{t->year}, unsigned{t->month},
                  unsigned{t->day}, unsigned{t->hour}, unsigned{t->minute}, unsigned{t->second});
    return text;
}

std::string FormatRows(const std::vector<Row>& rows) {
    std::vector<std::string> sizes;
    std::size_t width = 1;
    for (const Row& row : rows) {
        sizes.push_back(row.IsFolder() ? "-" : std::to_string(row.size));
        width = std::max(width, sizes.back().size());
    }
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const std::uint32_t a = row.attributes;
        out += row.IsFolder() ? 'd' : '-';
        out += ' ';
        out += (a & kAttrReadOnly) != 0 ? 'r' : '-';
        out += (a & kAttrHidden) != 0 ? 'h' : '-';
        out += (a & 0x4u) != 0 ? 's' : '-';
        out += (a & 0x20u) != 0 ? 'a' : '-';
        out += "  " + std::string(width - sizes[i].size(), ' ') + sizes[i];
        out += "  " + FormatLocalTime(row.lastWrite);
        out += "  " + ToUtf8(row.name) + "\n";
    }
    return out;
}

}  // namespace seedcraft
