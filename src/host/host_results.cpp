#include "host/host_results.h"

#include "abi/result_codes.h"

namespace seedcraft {

int ToFileResult(CopyOutcome outcome) {
    switch (outcome) {
        case CopyOutcome::Done:
            return abi::FS_FILE_OK;
        case CopyOutcome::TargetExists:
            return abi::FS_FILE_EXISTS;
        case CopyOutcome::TemplateNotFound:
            return abi::FS_FILE_NOTFOUND;
        case CopyOutcome::ReadFailed:
            return abi::FS_FILE_READERROR;
        case CopyOutcome::WriteFailed:
            return abi::FS_FILE_WRITEERROR;
        case CopyOutcome::Aborted:
        case CopyOutcome::Declined:
            return abi::FS_FILE_USERABORT;
        case CopyOutcome::NotSupported:
            return abi::FS_FILE_NOTSUPPORTED;
        case CopyOutcome::NotUtf8:
            // Never reaches a host: the byte copy takes over. Were it to, the
            // template could not be read as it was meant to be.
            return abi::FS_FILE_READERROR;
    }
    return abi::FS_FILE_WRITEERROR;
}

int ToExecResult(VerbOutcome outcome) {
    switch (outcome) {
        case VerbOutcome::ShowInformation:
        case VerbOutcome::Declined:
            return abi::FS_EXEC_OK;
        case VerbOutcome::HostOpens:
            return abi::FS_EXEC_YOURSELF;
        case VerbOutcome::OpenFolder:
            return abi::FS_EXEC_SYMLINK;
        case VerbOutcome::NotServed:
            break;
    }
    return abi::FS_EXEC_ERROR;
}

}  // namespace seedcraft
