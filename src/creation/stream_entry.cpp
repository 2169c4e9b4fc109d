#include "creation/stream_entry.h"

#include <cstring>
#include <memory>

#include "abi/plugin_state.h"
#include "abi/result_codes.h"
#include "config/settings.h"
#include "creation/chunk_size.h"
#include "creation/content_variables.h"
#include "creation/extension_of.h"
#include "creation/utf8_checker.h"
#include "platform/platform.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace {

// The writer, watched: its first refusal, and whether what passed is text.
class WatchedWriter {
public:
    explicit WatchedWriter(const std::function<int(std::string_view)>& write) : write_(write) {}

    bool Write(std::string_view bytes) {
        if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) sawNul_ = true;
        checker_.Feed(bytes);
        answer_ = write_(bytes);
        return answer_ == FS_FILE_OK;
    }
    // The result of a copy that wrote here: the writer's refusal where it refused.
    int Settle(int result) const { return result == FS_FILE_WRITEERROR && answer_ != FS_FILE_OK ? answer_ : result; }
    bool Text() { return checker_.Finish() && !sawNul_; }

private:
    const std::function<int(std::string_view)>& write_;
    Utf8Checker checker_;
    int answer_ = FS_FILE_OK;
    bool sawNul_ = false;
};

int OpenTemplate(const std::u16string& templatePath, platform::File& source) {
    platform::FileError error = platform::FileError::None;
    source = platform::File::OpenRead(templatePath, platform::File::Share::Read, &error);
    if (source.IsOpen()) return FS_FILE_OK;
    return error == platform::FileError::NotFound || error == platform::FileError::PathNotFound ? FS_FILE_NOTFOUND
                                                                                               : FS_FILE_READERROR;
}

// Read through: whether the whole file is UTF-8; nothing when a read failed.
std::optional<bool> IsUtf8File(platform::File& source, std::uint64_t size) {
    const std::size_t room = CopyBufferFor(size);
    const std::unique_ptr<char[]> buffer(new char[room]);
    Utf8Checker checker;
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get(), room, got)) return std::nullopt;
        if (got == 0) return checker.Finish();
        if (!checker.Feed(std::string_view(buffer.get(), got))) return false;
    }
}

int StreamBytes(platform::File& source, std::uint64_t size, WatchedWriter& writer) {
    const std::size_t room = CopyBufferFor(size);
    const std::unique_ptr<char[]> buffer(new char[room]);
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get(), room, got)) return FS_FILE_READERROR;
        if (got == 0) return FS_FILE_OK;
        if (!writer.Write(std::string_view(buffer.get(), got))) return writer.Settle(FS_FILE_WRITEERROR);
    }
}

}  // namespace

StreamedEntry StreamEntry(const char16_t* remoteName, const std::function<int(std::string_view)>& write) {
    StreamedEntry streamed;
    const std::u16string virtualPath = NormalizeVirtualPath(remoteName);
    if (IsLinkEntry(virtualPath)) {
        streamed.result = FS_FILE_NOTSUPPORTED;
        return streamed;
    }
    const Settings settings = LoadSettings(LoadedModule());
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, settings);
    platform::File source;
    streamed.result = templatePath.empty() ? FS_FILE_NOTFOUND : OpenTemplate(templatePath, source);
    if (streamed.result != FS_FILE_OK) return streamed;
    const std::uint64_t size = source.Size().value_or(0);

    const std::u16string extension = ExtensionOf(virtualPath);
    if (!extension.empty() && settings.ReplaceContentVariables.count(extension) != 0) {
        const std::optional<bool> isText = IsUtf8File(source, size);
        if (!isText || !source.Seek(0)) {
            streamed.result = FS_FILE_READERROR;
            return streamed;
        }
        streamed.expanded = *isText;
    }
    WatchedWriter writer(write);
    if (streamed.expanded) {
        SnapshotRef snapshot = LookupSnapshot(virtualPath);
        if (!snapshot) snapshot = CaptureSnapshot();
        const std::u16string parent = ParentVirtualPath(virtualPath);
        const std::u16string folderName = parent == kVirtualRoot ? std::u16string() : LastComponent(parent);
        const int result = ExpandTemplateText(
            source, size, folderName, snapshot, [&writer](std::string_view bytes) { return writer.Write(bytes); },
            [](int) { return false; });
        // Not text after all: the template changed since it was read through.
        streamed.result = result == kContentDeclined ? FS_FILE_READERROR : writer.Settle(result);
    } else {
        streamed.result = StreamBytes(source, size, writer);
    }
    streamed.text = streamed.result == FS_FILE_OK && writer.Text();
    return streamed;
}
