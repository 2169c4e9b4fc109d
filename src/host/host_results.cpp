#include "host/host_results.h"

#include "abi/result_codes.h"

int ToFileResult(CopyOutcome outcome) {
    switch (outcome) {
        case CopyOutcome::Done:
            return FS_FILE_OK;
        case CopyOutcome::TargetExists:
            return FS_FILE_EXISTS;
        case CopyOutcome::TemplateNotFound:
            return FS_FILE_NOTFOUND;
        case CopyOutcome::ReadFailed:
            return FS_FILE_READERROR;
        case CopyOutcome::WriteFailed:
            return FS_FILE_WRITEERROR;
        case CopyOutcome::Aborted:
            return FS_FILE_USERABORT;
        case CopyOutcome::NotSupported:
            return FS_FILE_NOTSUPPORTED;
        case CopyOutcome::NotUtf8:
            // Never reaches a host: the byte copy takes over. Were it to, the
            // template could not be read as it was meant to be.
            return FS_FILE_READERROR;
    }
    return FS_FILE_WRITEERROR;
}

int ToExecResult(VerbOutcome outcome) {
    switch (outcome) {
        case VerbOutcome::ShowInformation:
            return FS_EXEC_OK;
        case VerbOutcome::HostOpens:
            return FS_EXEC_YOURSELF;
        case VerbOutcome::OpenFolder:
            return FS_EXEC_SYMLINK;
        case VerbOutcome::NotServed:
            break;
    }
    return FS_EXEC_ERROR;
}
