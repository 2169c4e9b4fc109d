// The host's find calls: one listing per FsFindFirstW, handed out row by row,
// each row put into the host's record only when the host asks for it.
#include <cstring>
#include <memory>
#include <vector>

#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "abi/result_codes.h"
#include "config/settings.h"
#include "host/export_guard.h"
#include "platform/platform.h"
#include "tree/listing.h"
#include "tree/virtual_path.h"

namespace seedcraft {

// The tree cuts names and paths for the host's buffers without knowing the host.
static_assert(kHostPathUnits == abi::kMaxPath);

namespace {

// A row's attributes go into the host's record as the platform gives them.
static_assert(platform::kAttributeReadOnly == abi::kAttrReadOnly && platform::kAttributeHidden == abi::kAttrHidden &&
              platform::kAttributeDirectory == abi::kAttrDirectory && platform::kAttributeNormal == abi::kAttrNormal);

struct ListingHandle {
    std::vector<ListingRow> rows;
    std::size_t cursor = 0;
    // Rows keep UTC; the host gets each time the way it reads it.
    platform::FindRecordTimes times;
};

ListingHandle* FromHostHandle(abi::HostHandle handle) {
    if (handle == nullptr || handle == abi::kInvalidHostHandle) return nullptr;
    return static_cast<ListingHandle*>(static_cast<void*>(handle));
}

void HandOut(const ListingRow& row, platform::FindRecordTimes& times, abi::FindDataW& record) {
    std::memset(&record, 0, sizeof record);
    record.dwFileAttributes = row.attributes;
    record.ftCreationTime = abi::U64ToFileTime(times.Of(row.times.creation));
    record.ftLastAccessTime = abi::U64ToFileTime(times.Of(row.times.lastAccess));
    record.ftLastWriteTime = abi::U64ToFileTime(times.Of(row.times.lastWrite));
    record.nFileSizeHigh = static_cast<std::uint32_t>(row.size >> 32);
    record.nFileSizeLow = static_cast<std::uint32_t>(row.size);
    record.dwReserved0 = row.reserved0;
    record.dwReserved1 = row.reserved1;
    // Windows knows no mode (0), and its records stay as they were.
    if (row.unixMode != 0) {
        record.dwFileAttributes |= abi::kAttrUnixMode;
        record.dwReserved0 = row.unixMode;
    }
    // The tree cut the name to fit the field with its terminator.
    std::memcpy(abi::WideName(record), row.name.data(), row.name.size() * sizeof(char16_t));
}

}  // namespace

SC_EXPORT abi::HostHandle SC_CALL abi::FsFindFirstW(const HostWideChar* path, FindDataW* findData) {
    // Memory running out or a registry lock that cannot be had leaves the
    // folder unlistable, and the host reads why from the last error.
    return GuardExport(kInvalidHostHandle, kErrorNotEnoughMemory, [&] {
        const std::u16string virtualPath = NormalizeVirtualPath(AsChar16(path));
        const Settings settings = LoadSettings(LoadedModule());
        auto handle = std::make_unique<ListingHandle>();
        if (!ListFolder(virtualPath, settings, handle->rows)) {
            platform::SetLastErrorCode(virtualPath == kVirtualRoot ? kErrorPathNotFound : kErrorNoMoreFiles);
            return kInvalidHostHandle;
        }
        if (handle->rows.empty()) {
            platform::SetLastErrorCode(kErrorNoMoreFiles);
            return kInvalidHostHandle;
        }
        if (findData != nullptr) HandOut(handle->rows.front(), handle->times, *findData);
        handle->cursor = 1;
        return static_cast<HostHandle>(static_cast<void*>(handle.release()));
    });
}

SC_EXPORT int SC_CALL abi::FsFindNextW(HostHandle handle, FindDataW* findData) {
    return GuardExport(0, [&] {
        ListingHandle* listing = FromHostHandle(handle);
        if (listing == nullptr || findData == nullptr || listing->cursor >= listing->rows.size()) return 0;
        HandOut(listing->rows[listing->cursor], listing->times, *findData);
        ++listing->cursor;
        return 1;
    });
}

SC_EXPORT int SC_CALL abi::FsFindClose(HostHandle handle) {
    GuardExport([&] { delete FromHostHandle(handle); });
    return 0;
}

}  // namespace seedcraft
