// Placeholder until custom icons land.
#include "host/host_abi.h"

SC_EXPORT int SC_CALL FsExtractCustomIconW(const HostWideChar*, int, HostIcon*) { return FS_ICON_USEDEFAULT; }
