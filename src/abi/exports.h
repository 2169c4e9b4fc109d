// The functions the host finds in the plug-in by name, every one defined by
// host/ as a thin adapter over a subsystem. Undecorated names in the system
// calling convention; the .def file keeps the 32-bit names free of @N.
// C linkage gives each its bare name, the namespace notwithstanding.
#pragma once

#include "abi/callbacks.h"
#include "abi/entry_record.h"
#include "abi/records.h"
#include "abi/result_codes.h"
#include "abi/stream.h"

namespace seedcraft::abi {

SC_EXPORT int SC_CALL FsInit(int pluginNr, ProgressProc progress, UnusedCallback log, RequestProc request);
SC_EXPORT int SC_CALL FsInitW(int pluginNr, ProgressProcW progress, UnusedCallback log, RequestProcW request);
SC_EXPORT void SC_CALL FsGetDefRootName(char* defRootName, int maxLen);
SC_EXPORT void SC_CALL FsSetDefaultParams(DefaultParams* params);

SC_EXPORT HostHandle SC_CALL FsFindFirstW(const HostWideChar* path, FindDataW* findData);
SC_EXPORT int SC_CALL FsFindNextW(HostHandle handle, FindDataW* findData);
SC_EXPORT int SC_CALL FsFindClose(HostHandle handle);
SC_EXPORT HostHandle SC_CALL FsFindFirst(const char* path, FindDataA* findData);
SC_EXPORT int SC_CALL FsFindNext(HostHandle handle, FindDataA* findData);

SC_EXPORT int SC_CALL FsGetFileW(const HostWideChar* remoteName, const HostWideChar* localName, int copyFlags,
                                 RemoteInfo* remoteInfo);
SC_EXPORT int SC_CALL FsGetFile(const char* remoteName, const char* localName, int copyFlags, RemoteInfo* remoteInfo);
// FsGetFileW for a copy the user asked for, wherever its target lies: never
// taken for a preview the host makes on its own below the system's folder
// for temporary files, so the template's questions are put. Not a host's
// export: hosts never look for it.
SC_EXPORT int SC_CALL SeedcraftGetFileW(const HostWideChar* remoteName, const HostWideChar* localName, int copyFlags,
                                        RemoteInfo* remoteInfo);

// Brackets around a host operation (`startOrEnd`: FS_STATUS_START or FS_STATUS_END).
SC_EXPORT void SC_CALL FsStatusInfoW(const HostWideChar* remoteDir, int startOrEnd, int operation);
SC_EXPORT void SC_CALL FsStatusInfo(const char* remoteDir, int startOrEnd, int operation);

// The contents FsGetFileW would write for `remoteName`, to `write` with
// `context`, in pieces of at most 256 KiB; `facts` may be null. Results as
// FsGetFileW's, where FS_FILE_WRITEERROR and FS_FILE_USERABORT come from
// `write`. Not a host's export: hosts never look for it.
SC_EXPORT int SC_CALL SeedcraftStreamEntryW(const HostWideChar* remoteName, StreamWriteProc write, void* context,
                                            StreamFacts* facts);

// Describes `remoteName` to `take`, once, with what `detail`
// (kDescribeQuestions, kDescribeProperties) asks for besides; FS_FILE_OK, or
// FS_FILE_WRITEERROR without `take`. An entry with no template behind it is
// described too (kEntryUntraced). Not a host's export: hosts never look for it.
SC_EXPORT int SC_CALL SeedcraftDescribeEntryW(const HostWideChar* remoteName, int detail, DescribeEntryProc take,
                                              void* context);

SC_EXPORT int SC_CALL FsExecuteFileW(HostWindow mainWin, HostWideChar* remoteName, const HostWideChar* verb);
SC_EXPORT int SC_CALL FsExecuteFile(HostWindow mainWin, char* remoteName, const char* verb);

SC_EXPORT int SC_CALL FsExtractCustomIconW(const HostWideChar* remoteName, int extractFlags, HostIcon* theIcon);
SC_EXPORT int SC_CALL FsExtractCustomIcon(const char* remoteName, int extractFlags, HostIcon* theIcon);

// Extra columns (abi/content_fields.h). The hosts that show such columns ask
// for the list of fields and the wide values; the ANSI value request is never
// made. A host that builds a column set of its own for the plug-in's folder
// asks once for the default view (the wide one, else the ANSI one): the
// columns' fields, headings and widths, each a list the host splits at the
// two characters "\" and "n"; 1 when they are filled, 0 when the host's
// buffers of `maxLen` characters are too small.
SC_EXPORT int SC_CALL FsContentGetSupportedField(int fieldIndex, char* fieldName, char* units, int maxLen);
SC_EXPORT int SC_CALL FsContentGetDefaultViewW(HostWideChar* viewContents, HostWideChar* viewHeaders,
                                               HostWideChar* viewWidths, HostWideChar* viewOptions, int maxLen);
SC_EXPORT int SC_CALL FsContentGetDefaultView(char* viewContents, char* viewHeaders, char* viewWidths,
                                              char* viewOptions, int maxLen);
SC_EXPORT int SC_CALL FsContentGetValueW(const HostWideChar* fileName, int fieldIndex, int unitIndex, void* fieldValue,
                                         int maxLen, int flags);

#ifndef _WIN32
// Natively only: Windows hosts have no such service, and the DLLs keep their exports.
SC_EXPORT void ExtensionInitialize(HostStartupInfo* startupInfo);
SC_EXPORT void ExtensionFinalize(void* reserved);
#endif

}  // namespace seedcraft::abi
