#include "listing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "console.h"
#include "entry_path.h"
#include "platform/ascii_case.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace seedcraft {
namespace {

std::uint32_t LastFindError() {
#ifdef _WIN32
    return GetLastError();
#else
    return static_cast<std::uint32_t>(errno);
#endif
}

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
        const std::uint32_t error = LastFindError();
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
    char text[32];
#ifdef _WIN32
    FILETIME utc{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
    FILETIME local;
    SYSTEMTIME t;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return "-";
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
#else
    // Natively the plug-in hands out local wall-clock time already, as hosts
    // on Linux read it: shown as it stands.
    constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;
    if (fileTime < kUnixEpoch) return "-";
    const std::time_t seconds = static_cast<std::time_t>((fileTime - kUnixEpoch) / 10000000ull);
    std::tm t{};
    if (gmtime_r(&seconds, &t) == nullptr) return "-";
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t) == 0) return "-";
#endif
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
