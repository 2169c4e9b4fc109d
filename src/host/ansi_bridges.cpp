// The ANSI exports: each converts its strings from the system ANSI code page
// and hands over to its wide twin; nothing else happens here.
#include <algorithm>
#include <string>

#include "abi/exports.h"
#include "platform/platform.h"

namespace {

const HostWideChar* AsHost(const std::u16string& text) { return reinterpret_cast<const HostWideChar*>(text.c_str()); }

// Field by field, so that no byte of the caller's record beyond the name's
// terminator and the emptied short name is written.
void ConvertRecord(const FindDataW& wide, FindDataA* ansi) {
    ansi->dwFileAttributes = wide.dwFileAttributes;
    ansi->ftCreationTime = wide.ftCreationTime;
    ansi->ftLastAccessTime = wide.ftLastAccessTime;
    ansi->ftLastWriteTime = wide.ftLastWriteTime;
    ansi->nFileSizeHigh = wide.nFileSizeHigh;
    ansi->nFileSizeLow = wide.nFileSizeLow;
    ansi->dwReserved0 = wide.dwReserved0;
    ansi->dwReserved1 = wide.dwReserved1;
    // A name too long for the ANSI field is cut at a character boundary and
    // still terminated.
    platform::WideToAnsi(WideName(wide), ansi->cFileName, sizeof ansi->cFileName);
    ansi->cAlternateFileName[0] = '\0';
}

}  // namespace

SC_EXPORT HostHandle SC_CALL FsFindFirst(const char* path, FindDataA* findData) {
    const std::u16string widePath = platform::AnsiToWide(path);
    FindDataW wide{};
    const HostHandle handle = FsFindFirstW(AsHost(widePath), &wide);
    if (handle != kInvalidHostHandle && findData != nullptr) ConvertRecord(wide, findData);
    return handle;
}

SC_EXPORT int SC_CALL FsFindNext(HostHandle handle, FindDataA* findData) {
    FindDataW wide{};
    const int result = FsFindNextW(handle, &wide);
    if (result == 1 && findData != nullptr) ConvertRecord(wide, findData);
    return result;
}

SC_EXPORT int SC_CALL FsGetFile(const char* remoteName, const char* localName, int copyFlags, RemoteInfo* remoteInfo) {
    const std::u16string wideRemote = platform::AnsiToWide(remoteName);
    const std::u16string wideLocal = platform::AnsiToWide(localName);
    return FsGetFileW(AsHost(wideRemote), AsHost(wideLocal), copyFlags, remoteInfo);
}

SC_EXPORT int SC_CALL FsExecuteFile(HostWindow mainWin, char* remoteName, const char* verb) {
    const std::u16string widePath = platform::AnsiToWide(remoteName);
    // The wide twin may write a path of up to 259 characters back into this buffer.
    HostWideChar buffer[kMaxPath] = {};
    const std::size_t count = std::min<std::size_t>(widePath.size(), kMaxPath - 1);
    widePath.copy(AsChar16(buffer), count);
    const std::u16string wideVerb = platform::AnsiToWide(verb);
    const int result = FsExecuteFileW(mainWin, buffer, AsHost(wideVerb));
    if (result == FS_EXEC_SYMLINK && remoteName != nullptr) {
        platform::WideToAnsi(AsChar16(buffer), remoteName, kMaxPath);
    }
    return result;
}

SC_EXPORT int SC_CALL FsExtractCustomIcon(const char* remoteName, int extractFlags, HostIcon* theIcon) {
    const std::u16string widePath = platform::AnsiToWide(remoteName);
    return FsExtractCustomIconW(AsHost(widePath), extractFlags, theIcon);
}
