#include "creation/stream_entry.h"

#include <cstring>
#include <memory>
#include <optional>

#include "creation/chunk_size.h"
#include "creation/content_variables.h"
#include "creation/create_from_template.h"
#include "creation/utf16_checker.h"
#include "creation/utf8_checker.h"
#include "tree/entry.h"
#include "tree/virtual_path.h"

namespace seedcraft {

namespace {

// The writer, watched: its first refusal with the reason it left, and whether
// what passed is text in `encoding`.
class WatchedWriter {
public:
    WatchedWriter(const std::function<CopyOutcome(std::string_view)>& write, TextEncoding encoding)
        : write_(write), utf16_(IsUtf16(encoding)), utf16Checker_(encoding == TextEncoding::Utf16BigEndian) {}

    bool Write(std::string_view bytes) {
        if (utf16_) {
            utf16Checker_.FeedBytes(bytes);
        } else {
            if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) sawNul_ = true;
            checker_.Feed(bytes);
        }
        const CopyOutcome answer = write_(bytes);
        if (answer == CopyOutcome::Done) return true;
        // The reason of a failed write is the thread's last error while the writer returns.
        refusal_ = answer == CopyOutcome::WriteFailed ? FailedCall(answer) : CopyResult(answer);
        return false;
    }
    // The result of work that wrote here: the writer's refusal, with its
    // reason, where the work failed because the writer refused.
    CopyResult Settle(const CopyResult& result) const {
        if (result.outcome != CopyOutcome::WriteFailed || refusal_.done()) return result;
        return refusal_;
    }
    bool Text() {
        if (utf16_) return utf16Checker_.Finish() && !utf16Checker_.NulSeen();
        return checker_.Finish() && !sawNul_;
    }

private:
    const std::function<CopyOutcome(std::string_view)>& write_;
    bool utf16_;
    Utf8Checker checker_;
    Utf16Checker utf16Checker_;
    CopyResult refusal_;
    bool sawNul_ = false;
};

CopyResult StreamBytes(platform::File& source, std::uint64_t size, WatchedWriter& writer) {
    const std::size_t room = CopyBufferFor(size);
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(room);
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get(), room, got)) return FailedCall(CopyOutcome::ReadFailed);
        if (got == 0) return CopyOutcome::Done;
        if (!writer.Write(std::string_view(buffer.get(), got))) return writer.Settle(CopyOutcome::WriteFailed);
    }
}

}  // namespace

StreamedEntry StreamEntry(const std::u16string& entryPath, platform::ModuleHandle module,
                          const std::function<CopyOutcome(std::string_view)>& write, const AskUser& ask) {
    StreamedEntry streamed;
    const EntryDescription entry = ResolveEntry(entryPath.c_str(), module);
    if (entry.kind == EntryKind::Link) {
        streamed.result = CopyOutcome::NotSupported;
        return streamed;
    }
    // As for a copy: no text under rules other than the user's.
    if (entry.settings.ConfigFileError != platform::FileError::None) {
        streamed.result = {CopyOutcome::ReadFailed, entry.settings.ConfigFileError};
        return streamed;
    }
    if (entry.templatePath.empty()) {
        streamed.result = CopyOutcome::TemplateNotFound;
        return streamed;
    }
    platform::FileError openError = platform::FileError::None;
    platform::File source = platform::File::OpenRead(entry.templatePath, platform::File::Share::Read, &openError);
    if (!source.IsOpen()) {
        streamed.result = {OpenFailure(openError, entry.expandContents), openError};
        return streamed;
    }
    const std::uint64_t size = source.Size().value_or(0);
    const SnapshotRef snapshot = SnapshotOf(entry);
    // What the bytes are, whether or not they are expanded, so that a UTF-16
    // text copied as it is shows as text too.
    const TextEncoding encoding = EncodingOf(source, true);
    const TextEncoding expandedAs = entry.settings.ReplaceUtf16ContentVariables ? encoding : TextEncoding::Utf8;
    streamed.encoding = encoding;
    // No file is made, so the questions name the entry.
    CopyAnswers answers(ask, LastComponent(entry.virtualPath));
    if (entry.expandContents) {
        TextSurvey survey;
        streamed.result = SurveyTemplateText(source, size, expandedAs, entry.parentFolderName, snapshot, survey);
        if (!streamed.result.done()) return streamed;
        streamed.expanded = survey.text;
        // Asked before the first byte goes out, so that no prompt lands in the middle of the text.
        if (streamed.expanded && !answers.AskFirst(survey.questions)) {
            streamed.result = CopyOutcome::Aborted;
            return streamed;
        }
    }
    WatchedWriter writer(write, encoding);
    if (streamed.expanded) {
        const CopyResult result = ExpandTemplateText(
            source, size, expandedAs, entry.parentFolderName, snapshot,
            [&writer](std::string_view bytes) { return writer.Write(bytes); }, &answers);
        // Not text after all: the template changed since it was read through.
        streamed.result = result.outcome == CopyOutcome::NotUtf8 ? CopyResult(CopyOutcome::ReadFailed)
                                                                 : writer.Settle(result);
    } else {
        streamed.result = StreamBytes(source, size, writer);
    }
    streamed.text = streamed.result.done() && writer.Text();
    return streamed;
}

}  // namespace seedcraft
