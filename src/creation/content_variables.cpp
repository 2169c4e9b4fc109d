#include "creation/content_variables.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "abi/result_codes.h"
#include "creation/staged_target.h"
#include "variables/expand.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The finished file: `size` bytes at `data`, which live in one of the two
// buffers (the template's own bytes or the decoded text's memory) or in a
// buffer of their own.
struct Contents {
    std::unique_ptr<char[]> bytes;
    std::unique_ptr<char16_t[]> text;
    const char* data = nullptr;
    std::size_t size = 0;
};

// Everything that needs memory happens here, before any file is made: a
// template whose memory cannot be had is declined like one that is not text.
// For a large template the first touch of fresh memory is most of the cost,
// so no stage zero-fills what it then overwrites, each stage frees what the
// next no longer needs, and the output reuses memory already touched.
std::optional<Contents> ExpandContents(std::unique_ptr<char[]> bytes, std::size_t size,
                                       const std::u16string& parentFolderName, const SnapshotRef& snapshot) {
    std::string_view payload(bytes.get(), size);
    const bool byteOrderMark = payload.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (byteOrderMark) payload.remove_prefix(kByteOrderMark.size());
    const std::optional<std::size_t> units = platform::StrictUtf8ToWideLength(payload);
    if (!units) return std::nullopt;

    Contents contents;
    // Without a "$" or a "%" nothing expands, and decoding well-formed text
    // and encoding it again gives back the very same bytes.
    if (payload.find('$') == std::string_view::npos && payload.find('%') == std::string_view::npos) {
        contents.data = bytes.get();
        contents.size = size;
        contents.bytes = std::move(bytes);
        return contents;
    }

    std::unique_ptr<char16_t[]> text(new char16_t[*units]);
    platform::Utf8ToWideInto(payload, text.get(), *units);
    bytes.reset();
    std::u16string expanded;
    {
        const VariableResolver resolver = MakeVariableResolver(snapshot);
        expanded = ExpandVariables(std::u16string_view(text.get(), *units), snapshot->localTime, parentFolderName,
                                   resolver, false);
    }

    const std::size_t mark = byteOrderMark ? kByteOrderMark.size() : 0;
    const std::size_t encoded = platform::WideToUtf8Length(expanded);
    char* out = nullptr;
    if (mark + encoded <= *units * sizeof(char16_t)) {
        out = reinterpret_cast<char*>(text.get());
        contents.text = std::move(text);
    } else {
        text.reset();
        contents.bytes.reset(new char[mark + encoded]);
        out = contents.bytes.get();
    }
    kByteOrderMark.copy(out, mark);
    platform::WideToUtf8Into(expanded, out + mark, encoded);
    contents.data = out;
    contents.size = mark + encoded;
    return contents;
}

}  // namespace

int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const platform::FileTimes& times,
                             SnapshotRef snapshot) {
    return CopyWithContentVariables(templatePath, targetPath, parentFolderName, times, std::move(snapshot), true);
}

int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const platform::FileTimes& times,
                             SnapshotRef snapshot, bool overwrite) {
    std::optional<Contents> contents;
    platform::File source = platform::File::OpenRead(templatePath, platform::File::Share::Read);
    if (!source.IsOpen()) return FS_FILE_NOTFOUND;
    const std::uint64_t size = source.Size().value_or(0);
    if (size > kLargestContentTemplate) return kContentDeclined;
    try {
        const auto count = static_cast<std::size_t>(size);
        std::unique_ptr<char[]> bytes(new char[count]);
        if (count > 0) {
            std::size_t got = 0;
            if (!source.Read(bytes.get(), count, got) || got != count) return FS_FILE_READERROR;
        }
        contents = ExpandContents(std::move(bytes), count, parentFolderName, snapshot);
    } catch (const std::bad_alloc&) {
        return kContentDeclined;
    }
    if (!contents) return kContentDeclined;

    StagedTarget target(targetPath, &source);
    source.Close();
    if (!target.IsOpen()) return FS_FILE_WRITEERROR;
    const bool written = contents->size == 0 || target.file().Write(contents->data, contents->size);
    target.file().SetTimes(times);
    if (!written) return FS_FILE_WRITEERROR;
    return target.Commit(overwrite);
}
