// The contents of an entry for the command-line host, which prints and
// previews them: the caller's writer gets the bytes, its record the facts.
#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "creation/stream_entry.h"
#include "host/ask_user.h"
#include "host/export_guard.h"
#include "host/host_results.h"
#include "platform/last_error.h"

namespace seedcraft {

SC_EXPORT int SC_CALL abi::SeedcraftStreamEntryW(const HostWideChar* remoteName, StreamWriteProc write, void* context,
                                                 StreamFacts* facts) {
    platform::FileError cause;
    const int result = GuardExport(FS_FILE_WRITEERROR, [&] {
        if (write == nullptr) return FS_FILE_WRITEERROR;
        const std::u16string entry = remoteName == nullptr ? std::u16string() : AsChar16(remoteName);
        const StreamedEntry streamed = StreamEntry(entry, LoadedModule(), [write, context](std::string_view bytes) {
            const int answer = write(context, bytes.data(), static_cast<int>(bytes.size()));
            if (answer == FS_FILE_OK) return CopyOutcome::Done;
            return answer == FS_FILE_USERABORT ? CopyOutcome::Aborted : CopyOutcome::WriteFailed;
        }, HostAsker());
        cause = streamed.result.cause;
        if (facts != nullptr && streamed.result.done()) {
            facts->expanded = streamed.expanded ? 1 : 0;
            facts->text = !streamed.text                                             ? abi::kStreamNotText
                          : streamed.encoding == TextEncoding::Utf16LittleEndian ? abi::kStreamUtf16LittleEndian
                          : streamed.encoding == TextEncoding::Utf16BigEndian    ? abi::kStreamUtf16BigEndian
                                                                                 : abi::kStreamUtf8;
        }
        return ToFileResult(streamed.result.outcome);
    });
    // As the copy-out does: the reason of a failed call (the template's open
    // or read, or the writer's own write) stays the thread's last error, set
    // last; 0 when no call failed.
    if (result != FS_FILE_OK) platform::SetLastErrorCode(cause.systemCode);
    return result;
}

}  // namespace seedcraft
