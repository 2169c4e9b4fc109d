// The host's request to create a file from the entry it copies out, and the
// command-line host's, which is never a preview.
#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "creation/copy_out.h"
#include "host/ask_user.h"
#include "host/export_guard.h"
#include "host/host_results.h"
#include "host/report_progress.h"
#include "platform/last_error.h"

namespace seedcraft {

namespace {

std::u16string HostText(const abi::HostWideChar* text) {
    return text == nullptr ? std::u16string() : abi::AsChar16(text);
}

// The copy behind both exports: `mayBePreview` tells the host's copy from
// the one a user asked for by name.
int GetFile(const abi::HostWideChar* remoteName, const abi::HostWideChar* localName, int copyFlags, bool mayBePreview) {
    CopyResult copied(CopyOutcome::WriteFailed);
    // Every file this call makes is owned by an object that removes it while
    // an exception unwinds, so a failed copy leaves the old file or the new one.
    const int result = GuardExport(abi::FS_FILE_WRITEERROR, [&] {
        if ((copyFlags & (abi::FS_COPYFLAGS_RESUME | abi::FS_COPYFLAGS_MOVE)) != 0) {
            copied = CopyOutcome::NotSupported;
            return ToFileResult(copied.outcome);
        }
        CopyOutRequest request;
        request.entry = HostText(remoteName);
        request.targetPath = HostText(localName);
        request.overwrite = (copyFlags & abi::FS_COPYFLAGS_OVERWRITE) != 0;
        request.ask = HostAsker();
        request.mayBePreview = mayBePreview;
        // The host names the file as its listing row; the command-line host names it itself.
        request.nameFromListing = mayBePreview;
        if (request.nameFromListing) request.confirmReplace = HostReplaceConfirmer();
        // The callback sees both names exactly as the host passed them.
        const std::u16string& sourceName = request.entry;
        const std::u16string& targetName = request.targetPath;
        const ProgressSink progress = [&sourceName, &targetName](int percent) {
            return ReportProgress(sourceName, targetName, percent);
        };
        copied = CopyOut(request, abi::LoadedModule(), progress);
        return ToFileResult(copied.outcome);
    });
    // As a system call would, a failure leaves its reason as the thread's last
    // error, set last so that nothing on the way out changes it. A target
    // refused by looking (read-only, a device) carries the code a direct write
    // would have met; 0 where nothing failed (the target exists, the user
    // stopped).
    if (result != abi::FS_FILE_OK) platform::SetLastErrorCode(copied.cause.systemCode);
    return result;
}

}  // namespace

SC_EXPORT int SC_CALL abi::FsGetFileW(const HostWideChar* remoteName, const HostWideChar* localName, int copyFlags,
                                      RemoteInfo*) {
    return GetFile(remoteName, localName, copyFlags, true);
}

SC_EXPORT int SC_CALL abi::SeedcraftGetFileW(const HostWideChar* remoteName, const HostWideChar* localName,
                                             int copyFlags, RemoteInfo*) {
    return GetFile(remoteName, localName, copyFlags, false);
}

}  // namespace seedcraft
