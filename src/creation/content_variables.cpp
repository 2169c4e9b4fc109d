#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "creation/copy_out.h"
#include "creation/staged_target.h"
#include "host/host_abi.h"
#include "variables/expand.h"

namespace {

constexpr int kDeclined = -1;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The finished contents: an optional mark and the encoded text.
struct Contents {
    bool byteOrderMark = false;
    std::string text;
};

// Everything that needs memory happens here, before any file is made: a
// template whose memory cannot be had is declined like one that is not text.
// Each stage frees what the next one no longer needs, so at most two copies
// of the contents are alive at once.
std::optional<Contents> ExpandContents(std::unique_ptr<char[]> bytes, std::size_t size,
                                       const std::u16string& parentFolderName, const SnapshotRef& snapshot) {
    Contents contents;
    std::string_view payload(bytes.get(), size);
    if (payload.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        contents.byteOrderMark = true;
        payload.remove_prefix(kByteOrderMark.size());
    }
    std::u16string text;
    if (!payload.empty()) {
        std::optional<std::u16string> decoded = platform::Utf8ToWideStrict(payload);
        if (!decoded) return std::nullopt;
        text = std::move(*decoded);
    }
    bytes.reset();
    {
        const VariableResolver resolver = MakeVariableResolver(snapshot);
        text = ExpandVariables(text, snapshot->localTime, parentFolderName, resolver, false);
    }
    if (!text.empty()) contents.text = platform::WideToUtf8(text);
    return contents;
}

}  // namespace

int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const FileTimes& times, SnapshotRef snapshot) {
    return CopyWithContentVariables(templatePath, targetPath, parentFolderName, times, std::move(snapshot), true);
}

int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const FileTimes& times, SnapshotRef snapshot,
                             bool overwrite) {
    std::optional<Contents> contents;
    {
        platform::File source = platform::File::OpenRead(templatePath, platform::File::Share::Read);
        if (!source.IsOpen()) return FS_FILE_NOTFOUND;
        const std::uint64_t size = source.Size().value_or(0);
        if (size > kLargestContentTemplate) return kDeclined;
        try {
            const auto count = static_cast<std::size_t>(size);
            std::unique_ptr<char[]> bytes(new char[count]);
            if (count > 0) {
                std::size_t got = 0;
                if (!source.Read(bytes.get(), count, got) || got != count) return FS_FILE_READERROR;
            }
            source.Close();
            contents = ExpandContents(std::move(bytes), count, parentFolderName, snapshot);
        } catch (const std::bad_alloc&) {
            return kDeclined;
        }
    }
    if (!contents) return kDeclined;

    StagedTarget target(targetPath);
    if (!target.IsOpen()) return FS_FILE_WRITEERROR;
    bool written = true;
    if (contents->byteOrderMark) written = target.file().Write(kByteOrderMark.data(), kByteOrderMark.size());
    if (written && !contents->text.empty()) written = target.file().Write(contents->text.data(), contents->text.size());
    target.file().SetTimes(times);
    if (!written) return FS_FILE_WRITEERROR;
    return target.Commit(overwrite);
}
