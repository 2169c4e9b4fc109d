// The ANSI exports: each converts its strings from the system ANSI code page
// and hands over to its wide twin; nothing else happens here.
#include <cstring>
#include <string>
#include <utility>

#include "abi/exports.h"
#include "host/export_guard.h"
#include "platform/platform.h"
#include "platform/surrogates.h"

namespace seedcraft {

namespace {

const abi::HostWideChar* AsHost(const std::u16string& text) {
    return reinterpret_cast<const abi::HostWideChar*>(text.c_str());
}

// Field by field, so that no byte of the caller's record beyond the name's
// terminator and the emptied short name is written. The name is converted
// first, into a buffer of our own: a conversion that fails leaves the
// caller's record as it was.
void ConvertRecord(const abi::FindDataW& wide, abi::FindDataA* ansi) {
    // A name too long for the ANSI field is cut at a character boundary and
    // still terminated.
    char name[sizeof ansi->cFileName];
    const std::size_t length = platform::WideToAnsi(abi::WideName(wide), name, sizeof name);
    ansi->dwFileAttributes = wide.dwFileAttributes;
    ansi->ftCreationTime = wide.ftCreationTime;
    ansi->ftLastAccessTime = wide.ftLastAccessTime;
    ansi->ftLastWriteTime = wide.ftLastWriteTime;
    ansi->nFileSizeHigh = wide.nFileSizeHigh;
    ansi->nFileSizeLow = wide.nFileSizeLow;
    ansi->dwReserved0 = wide.dwReserved0;
    ansi->dwReserved1 = wide.dwReserved1;
    std::memcpy(ansi->cFileName, name, length + 1);
    ansi->cAlternateFileName[0] = '\0';
}

// A listing that goes back to FsFindClose unless it reaches the host.
class PendingListing {
public:
    explicit PendingListing(abi::HostHandle handle) : handle_(handle) {}
    PendingListing(const PendingListing&) = delete;
    PendingListing& operator=(const PendingListing&) = delete;
    ~PendingListing() {
        if (handle_ != abi::kInvalidHostHandle) abi::FsFindClose(handle_);
    }
    abi::HostHandle Get() const { return handle_; }
    abi::HostHandle Release() { return std::exchange(handle_, abi::kInvalidHostHandle); }

private:
    abi::HostHandle handle_;
};

}  // namespace

// Each bridge fails the way its wide twin does; the twins guard themselves,
// the bridges guard their own conversions.

SC_EXPORT abi::HostHandle SC_CALL abi::FsFindFirst(const char* path, FindDataA* findData) {
    return GuardExport(kInvalidHostHandle, kErrorNotEnoughMemory, [&] {
        const std::u16string widePath = platform::AnsiToWide(path);
        FindDataW wide{};
        PendingListing listing(FsFindFirstW(AsHost(widePath), &wide));
        // A failed listing leaves the caller's record untouched and its last error standing.
        if (listing.Get() != kInvalidHostHandle && findData != nullptr) ConvertRecord(wide, findData);
        return listing.Release();
    });
}

SC_EXPORT int SC_CALL abi::FsFindNext(HostHandle handle, FindDataA* findData) {
    return GuardExport(0, [&] {
        FindDataW wide{};
        const int result = FsFindNextW(handle, &wide);
        if (result == 1 && findData != nullptr) ConvertRecord(wide, findData);
        return result;
    });
}

SC_EXPORT int SC_CALL abi::FsGetFile(const char* remoteName, const char* localName, int copyFlags,
                                     RemoteInfo* remoteInfo) {
    return GuardExport(FS_FILE_WRITEERROR, [&] {
        const std::u16string wideRemote = platform::AnsiToWide(remoteName);
        const std::u16string wideLocal = platform::AnsiToWide(localName);
        return FsGetFileW(AsHost(wideRemote), AsHost(wideLocal), copyFlags, remoteInfo);
    });
}

SC_EXPORT int SC_CALL abi::FsExecuteFile(HostWindow mainWin, char* remoteName, const char* verb) {
    // The caller's buffer is written last, after the conversion that may fail.
    return GuardExport(FS_EXEC_ERROR, [&] {
        const std::u16string widePath = platform::AnsiToWide(remoteName);
        // The wide twin may write a path of up to 259 characters back into this buffer.
        HostWideChar buffer[kMaxPath] = {};
        const std::u16string_view cut = platform::CutWhole(widePath, kMaxPath - 1);
        cut.copy(AsChar16(buffer), cut.size());
        const std::u16string wideVerb = platform::AnsiToWide(verb);
        const int result = FsExecuteFileW(mainWin, buffer, AsHost(wideVerb));
        if (result == FS_EXEC_SYMLINK && remoteName != nullptr) {
            platform::WideToAnsi(AsChar16(buffer), remoteName, kMaxPath);
        }
        return result;
    });
}

SC_EXPORT int SC_CALL abi::FsExtractCustomIcon(const char* remoteName, int extractFlags, HostIcon* theIcon) {
    return GuardExport(FS_ICON_USEDEFAULT, [&] {
        const std::u16string widePath = platform::AnsiToWide(remoteName);
        return FsExtractCustomIconW(AsHost(widePath), extractFlags, theIcon);
    });
}

}  // namespace seedcraft
