// What the host hands the plug-in to call back.
#pragma once

#include "abi/records.h"

namespace seedcraft::abi {

// Progress of a copy: a non-zero answer asks the plug-in to abort.
using ProgressProc = int(SC_CALL*)(int pluginNr, char* sourceName, char* targetName, int percentDone);
using ProgressProcW = int(SC_CALL*)(int pluginNr, HostWideChar* sourceName, HostWideChar* targetName,
                                     int percentDone);
// The host's log callback, passed to the init calls; the plug-in never uses it.
using UnusedCallback = void*;

// The host's input box: shows `title` and `text` with an input pre-filled
// with `answer`, writes what the user typed back into `answer` (at most
// `answerSize` units, terminator included) and returns nonzero, or 0 when
// the user cancels.
using RequestProc = int(SC_CALL*)(int pluginNr, int requestType, char* title, char* text, char* answer,
                                  int answerSize);
using RequestProcW = int(SC_CALL*)(int pluginNr, int requestType, HostWideChar* title, HostWideChar* text,
                                   HostWideChar* answer, int answerSize);
// The request type that asks for free text, and the one that asks a question
// answered Yes (nonzero) or No (0); for that one the answer buffer is unused.
inline constexpr int kRequestFreeText = 0;
inline constexpr int kRequestYesNo = 9;

// A host on Linux offers its own dialogs: after loading it calls the optional
// export ExtensionInitialize once with this record, and ExtensionFinalize
// before unloading. Its message box takes UTF-8 text and the usual flags.
using HostMessageBox = int (*)(char* textUtf8, char* captionUtf8, long flags);
inline constexpr long kHostMessageBoxInformation = 0x40;

#ifndef _WIN32
#pragma pack(push, 1)
struct HostStartupInfo {
    std::uint32_t StructSize;  // the whole record as the host made it, its reserved space included
    char PluginDir[16384];
    char PluginConfDir[16384];
    void* InputBox;
    HostMessageBox MessageBox;
    void* DialogBoxLFM;
    void* DialogBoxLRS;
    void* DialogBoxLFMFile;
    void* SendDlgMsg;
    // Reserved space follows.
};
#pragma pack(pop)
static_assert(offsetof(HostStartupInfo, InputBox) == 4 + 2 * 16384);
static_assert(offsetof(HostStartupInfo, MessageBox) == 4 + 2 * 16384 + sizeof(void*));
static_assert(sizeof(HostStartupInfo) == 4 + 2 * 16384 + 6 * sizeof(void*));
#endif

}  // namespace seedcraft::abi
