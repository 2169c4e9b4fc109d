// Placeholder until the folder listing lands: every folder reads as missing.
#include "host/host_abi.h"
#include "platform/platform.h"

SC_EXPORT HostHandle SC_CALL FsFindFirstW(const HostWideChar*, FindDataW*) {
    platform::SetLastErrorCode(kErrorPathNotFound);
    return kInvalidHostHandle;
}
SC_EXPORT int SC_CALL FsFindNextW(HostHandle, FindDataW*) { return 0; }
SC_EXPORT int SC_CALL FsFindClose(HostHandle) { return 0; }
