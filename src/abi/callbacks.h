// What the host hands the plug-in to call back.
#pragma once

#include "abi/records.h"

// Progress of a copy: a non-zero answer asks the plug-in to abort.
using ProgressProc = int(SC_CALL*)(int pluginNr, char* sourceName, char* targetName, int percentDone);
using ProgressProcW = int(SC_CALL*)(int pluginNr, HostWideChar* sourceName, HostWideChar* targetName,
                                     int percentDone);
// The host passes two more callbacks to the init calls; the plug-in never uses them.
using UnusedCallback = void*;
