// Placeholder until copy-out lands.
#include "host/host_abi.h"

SC_EXPORT int SC_CALL FsGetFileW(const HostWideChar*, const HostWideChar*, int, RemoteInfo*) {
    return FS_FILE_NOTSUPPORTED;
}
