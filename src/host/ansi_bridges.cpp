// Placeholder until the ANSI bridges land.
#include "host/host_abi.h"
#include "platform/platform.h"

SC_EXPORT HostHandle SC_CALL FsFindFirst(const char*, FindDataA*) {
    platform::SetLastErrorCode(kErrorPathNotFound);
    return kInvalidHostHandle;
}
SC_EXPORT int SC_CALL FsFindNext(HostHandle, FindDataA*) { return 0; }
SC_EXPORT int SC_CALL FsGetFile(const char*, const char*, int, RemoteInfo*) { return FS_FILE_NOTSUPPORTED; }
SC_EXPORT int SC_CALL FsExecuteFile(HostWindow, char*, const char*) { return FS_EXEC_ERROR; }
SC_EXPORT int SC_CALL FsExtractCustomIcon(const char*, int, HostIcon*) { return FS_ICON_USEDEFAULT; }
