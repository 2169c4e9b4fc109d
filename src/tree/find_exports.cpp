// The host's find calls: one listing per FsFindFirstW, handed out row by row.
#include <memory>

#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "config/settings.h"
#include "platform/common/export_guard.h"
#include "platform/platform.h"
#include "tree/listing.h"
#include "tree/virtual_path.h"

namespace {

ListingHandle* FromHostHandle(HostHandle handle) {
    if (handle == nullptr || handle == kInvalidHostHandle) return nullptr;
    return static_cast<ListingHandle*>(static_cast<void*>(handle));
}

// Rows keep UTC; the host gets each time the way it reads it.
void HandOut(const FindDataW& row, FindDataW& record) {
    record = row;
    for (HostFileTime* time : {&record.ftCreationTime, &record.ftLastAccessTime, &record.ftLastWriteTime}) {
        *time = U64ToFileTime(platform::FindRecordTime(FileTimeToU64(*time)));
    }
}

}  // namespace

SC_EXPORT HostHandle SC_CALL FsFindFirstW(const HostWideChar* path, FindDataW* findData) {
    // Memory running out or a registry lock that cannot be had leaves the
    // folder unlistable, and the host reads why from the last error.
    return platform::GuardExport(kInvalidHostHandle, kErrorNotEnoughMemory, [&] {
        const std::u16string virtualPath = NormalizeVirtualPath(AsChar16(path));
        const Settings settings = LoadSettings(LoadedModule());
        auto handle = std::make_unique<ListingHandle>();
        if (!ListFolder(virtualPath, settings, handle->entries)) {
            platform::SetLastErrorCode(virtualPath == kVirtualRoot ? kErrorPathNotFound : kErrorNoMoreFiles);
            return kInvalidHostHandle;
        }
        if (handle->entries.empty()) {
            platform::SetLastErrorCode(kErrorNoMoreFiles);
            return kInvalidHostHandle;
        }
        if (findData != nullptr) HandOut(handle->entries.front().find, *findData);
        handle->cursor = 1;
        return static_cast<HostHandle>(static_cast<void*>(handle.release()));
    });
}

SC_EXPORT int SC_CALL FsFindNextW(HostHandle handle, FindDataW* findData) {
    return platform::GuardExport(0, [&] {
        ListingHandle* listing = FromHostHandle(handle);
        if (listing == nullptr || findData == nullptr || listing->cursor >= listing->entries.size()) return 0;
        HandOut(listing->entries[listing->cursor].find, *findData);
        ++listing->cursor;
        return 1;
    });
}

SC_EXPORT int SC_CALL FsFindClose(HostHandle handle) {
    platform::GuardExport([&] { delete FromHostHandle(handle); });
    return 0;
}
