// The host's brackets around its operations: the answers to a template's
// questions are shared by every file one operation makes.
#include "abi/exports.h"
#include "creation/question_answers.h"
#include "host/export_guard.h"

namespace seedcraft {

SC_EXPORT void SC_CALL abi::FsStatusInfoW(const HostWideChar*, int startOrEnd, int) {
    GuardExport([&] {
        if (startOrEnd == FS_STATUS_START) BeginHostOperation();
        if (startOrEnd == FS_STATUS_END) EndHostOperation();
    });
}

// Nothing to convert: the folder is not used.
SC_EXPORT void SC_CALL abi::FsStatusInfo(const char*, int startOrEnd, int operation) {
    FsStatusInfoW(nullptr, startOrEnd, operation);
}

}  // namespace seedcraft
