/*
 * Walks one virtual folder through the plug-in's find calls and turns file times into text.
 * ListRows opens the search, has RowOf copy each record into a Row, and closes the handle once the
 * next call finds nothing more.
 */
#include "listing.h"

#include <algorithm>
#include <cstdio>

#include "console.h"
#include "entry_path.h"
#include "platform/ascii_case.h"
#include "platform/program.h"

namespace seedcraft {

using namespace abi;

namespace {

Row RowOf(const FindDataW& record) {
    Row row;
    // The scan for the NUL is bounded by kMaxPath, so a name lacking one still ends.
    const char16_t* name = WideName(record);
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(kMaxPath) && name[length] != u'\0') ++length;
    row.name.assign(name, length);
    row.attributes = record.dwFileAttributes;
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301.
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
        // Cleared so that a field the plug-in leaves unset does not keep the previous row's value.
        record = FindDataW{};
    } while (plugin.findNextW(handle, &record) != 0);
    plugin.findClose(handle);
    return rows;
}

std::string FormatLocalTime(std::uint64_t fileTime) {
    const std::optional<platform::LocalTime> t = platform::ShownTimeOf(fileTime);
    if (!t) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{t->year}, unsigned{t->month},
                  unsigned{t->day}, unsigned{t->hour}, unsigned{t->minute}, unsigned{t->second});
    return text;
}

}  // namespace seedcraft
