/*
 * Streams one entry's contents to a callback, either byte for byte or with its variables expanded.
 * StreamEntry finds and opens the template, reads a listed one through to see whether it is UTF-8,
 * rewinds it, and sends the output through a WatchedWriter, which passes each piece on and
 * remembers the callback's answer and whether the output was text. Reasons for failed reads, seeks
 * and writes come from the thread's last error, so they are noted before another call can change
 * it.
 */
#include "creation/stream_entry.h"

#include <cstring>
#include <memory>
#include <optional>

#include "config/settings.h"
#include "creation/chunk_size.h"
#include "creation/content_variables.h"
#include "creation/create_from_template.h"
#include "creation/extension_of.h"
#include "creation/utf8_checker.h"
#include "platform/last_error.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"
#include "variables/snapshot.h"

namespace seedcraft {

namespace {

// The reason a call just failed with, while it is still the thread's last error.
void NoteFailure(platform::FileError* cause) {
    if (cause != nullptr) *cause = platform::FileErrorFromSystem(platform::GetLastErrorCode());
}

// The writer, watched: its first refusal with the reason it left, and whether
// what passed is text.
class WatchedWriter {
public:
    explicit WatchedWriter(const std::function<CopyOutcome(std::string_view)>& write) : write_(write) {}

    // False tells the producer to stop, for Aborted as much as for WriteFailed; Settle later
    // recovers which it was.
    bool Write(std::string_view bytes) {
        // NUL is valid UTF-8, so the checker lets it pass and it needs a flag of its own.
        if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) sawNul_ = true;
        // The result is not needed here: ill-formed output is still delivered, and the checker
        // remembers it for Text.
        checker_.Feed(bytes);
        answer_ = write_(bytes);
        if (answer_ == CopyOutcome::WriteFailed) NoteFailure(&refusal_);
        return answer_ == CopyOutcome::Done;
    }
    // The outcome of work that wrote here: the writer's refusal where it
    // refused, and then its reason in `cause`.
    CopyOutcome Settle(CopyOutcome outcome, platform::FileError* cause) const {
        // Example: the callback answers Aborted, Write gives false, the producer reports
        // WriteFailed, and this returns Aborted. A WriteFailed while the last answer was Done did
        // not come from the callback and stands as it is.
        if (outcome != CopyOutcome::WriteFailed || answer_ == CopyOutcome::Done) return outcome;
        if (cause != nullptr) *cause = refusal_;
        return answer_;
    }
    // Finish is needed for output that ends inside a sequence, which Feed only holds over.
    bool Text() { return checker_.Finish() && !sawNul_; }

private:
    // Held by reference, so the function given must outlive the writer.
    const std::function<CopyOutcome(std::string_view)>& write_;
    Utf8Checker checker_;
    CopyOutcome answer_ = CopyOutcome::Done;
    platform::FileError refusal_;
    bool sawNul_ = false;
};

// Read through: whether the whole file is UTF-8; nothing when a read failed.
std::optional<bool> IsUtf8File(platform::File& source, std::uint64_t size, platform::FileError* cause) {
    // The size only chooses the buffer; reading goes on until a read gives nothing.
    const std::size_t room = CopyBufferFor(size);
    const std::unique_ptr<char[]> buffer(new char[room]);
    Utf8Checker checker;
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get(), room, got)) {
            NoteFailure(cause);
            return std::nullopt;
        }
        if (got == 0) return checker.Finish();
        if (!checker.Feed(std::string_view(buffer.get(), got))) return false;
    }
}

CopyOutcome StreamBytes(platform::File& source, std::uint64_t size, WatchedWriter& writer,
                        platform::FileError* cause) {
    const std::size_t room = CopyBufferFor(size);
    const std::unique_ptr<char[]> buffer(new char[room]);
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get(), room, got)) {
            NoteFailure(cause);
            return CopyOutcome::ReadFailed;
        }
        if (got == 0) return CopyOutcome::Done;
        if (!writer.Write(std::string_view(buffer.get(), got))) return writer.Settle(CopyOutcome::WriteFailed, cause);
    }
}

}  // namespace

StreamedEntry StreamEntry(const std::u16string& entry, platform::ModuleHandle module,
                          const std::function<CopyOutcome(std::string_view)>& write, const AskUser& ask,
                          platform::FileError* cause) {
    StreamedEntry streamed;
    const std::u16string virtualPath = NormalizeVirtualPath(entry.c_str());
    if (IsLinkEntry(virtualPath)) {
        streamed.outcome = CopyOutcome::NotSupported;
        return streamed;
    }
    const Settings settings = LoadSettings(module);
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, settings);
    if (templatePath.empty()) {
        streamed.outcome = CopyOutcome::TemplateNotFound;
        return streamed;
    }
    const std::u16string extension = ExtensionOf(virtualPath);
    const bool listed = !extension.empty() && settings.ReplaceContentVariables.count(extension) != 0;
    platform::FileError openError = platform::FileError::None;
    platform::File source = platform::File::OpenRead(templatePath, platform::File::Share::Read, &openError);
    if (!source.IsOpen()) {
        if (cause != nullptr) *cause = openError;
        streamed.outcome = OpenFailure(openError, listed);
        return streamed;
    }
    const std::uint64_t size = source.Size().value_or(0);
    if (listed) {
        const std::optional<bool> isText = IsUtf8File(source, size, cause);
        const bool rewound = isText && source.Seek(0);
        // A failed read has already left its reason in `cause`; only a failed seek is noted here,
        // so that reason is not overwritten.
        if (isText && !rewound) NoteFailure(cause);
        if (!rewound) {
            streamed.outcome = CopyOutcome::ReadFailed;
            return streamed;
        }
        // A listed template that is not UTF-8 is no error: it goes out byte for byte below.
        streamed.expanded = *isText;
    }
    WatchedWriter writer(write);
    if (streamed.expanded) {
        SnapshotRef snapshot = LookupSnapshot(virtualPath);
        if (!snapshot) snapshot = CaptureSnapshot();
        const std::u16string parent = ParentVirtualPath(virtualPath);
        const std::u16string folderName = parent == kVirtualRoot ? std::u16string() : LastComponent(parent);
        // No file is made, so the questions name the entry.
        CopyAnswers answers(ask, LastComponent(virtualPath));
        const CopyOutcome outcome = ExpandTemplateText(
            source, size, folderName, snapshot, [&writer](std::string_view bytes) { return writer.Write(bytes); },
            &answers);
        if (outcome == CopyOutcome::ReadFailed) NoteFailure(cause);
        // Not text after all: the template changed since it was read through.
        streamed.outcome = outcome == CopyOutcome::NotUtf8 ? CopyOutcome::ReadFailed : writer.Settle(outcome, cause);
    } else {
        streamed.outcome = StreamBytes(source, size, writer, cause);
    }
    // Judged on the output, not the template: a copy made byte for byte can be text with
    // `expanded` false, and an expanded one holding a NUL is not text. After a failure it stays
    // false, whatever was delivered before.
    streamed.text = streamed.outcome == CopyOutcome::Done && writer.Text();
    return streamed;
}

}  // namespace seedcraft
