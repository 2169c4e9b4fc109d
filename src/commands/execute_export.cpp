// Placeholder until the verbs land.
#include "host/host_abi.h"

SC_EXPORT int SC_CALL FsExecuteFileW(HostWindow, HostWideChar*, const HostWideChar*) { return FS_EXEC_ERROR; }
