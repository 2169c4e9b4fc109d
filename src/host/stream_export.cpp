// The contents of an entry for the command-line host, which prints and
// previews them: the caller's writer gets the bytes, its record the facts.
#include "abi/exports.h"
#include "creation/stream_entry.h"
#include "platform/common/export_guard.h"

SC_EXPORT int SC_CALL SeedcraftStreamEntryW(const HostWideChar* remoteName, StreamWriteProc write, void* context,
                                            StreamFacts* facts) {
    return platform::GuardExport(FS_FILE_WRITEERROR, [&] {
        if (write == nullptr) return FS_FILE_WRITEERROR;
        const StreamedEntry streamed = StreamEntry(AsChar16(remoteName), [write, context](std::string_view bytes) {
            return write(context, bytes.data(), static_cast<int>(bytes.size()));
        });
        if (facts != nullptr && streamed.result == FS_FILE_OK) {
            facts->expanded = streamed.expanded ? 1 : 0;
            facts->text = streamed.text ? 1 : 0;
        }
        return streamed.result;
    });
}
