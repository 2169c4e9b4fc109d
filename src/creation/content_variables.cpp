#include "creation/content_variables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "abi/result_codes.h"
#include "creation/byte_copy.h"
#include "creation/chunk_size.h"
#include "creation/staged_target.h"
#include "creation/utf8_checker.h"
#include "variables/expand_stream.h"

namespace {

// The most the "%" lookahead reads at a time: the question is rare and
// usually answered within a few bytes.
constexpr std::size_t kLookaheadBlock = 65536;

// Answers the expander's rare question whether a "%" lies ahead by reading on
// in the open template, from where the question points, without moving the
// position the chunks are read from.
class PercentLookahead {
public:
    // `block`: how much is read at a time.
    PercentLookahead(platform::File& source, std::size_t block) : source_(source), block_(block) {}

    bool From(std::uint64_t offset) {
        if (percentAt_ && *percentAt_ >= offset) return true;
        if (noneFrom_ && *noneFrom_ <= offset) return false;
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(block_);
        for (std::uint64_t at = offset;;) {
            std::size_t got = 0;
            if (!source_.ReadAt(at, buffer_.get(), block_, got)) {
                failed_ = true;
                return false;
            }
            if (got == 0) break;
            if (const void* found = std::memchr(buffer_.get(), '%', got)) {
                percentAt_ = at + static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get());
                return true;
            }
            at += got;
        }
        noneFrom_ = offset;
        return false;
    }

    // A read failed: an answer was a guess.
    bool failed() const { return failed_; }

private:
    platform::File& source_;
    std::size_t block_;
    std::unique_ptr<char[]> buffer_;
    std::optional<std::uint64_t> percentAt_;
    std::optional<std::uint64_t> noneFrom_;
    bool failed_ = false;
};

}  // namespace

// One pass: the template is checked as UTF-8 while it is expanded into the
// temporary file, which goes when an ill-formed sequence turns up, so the
// template is read once, and progress follows the bytes read.
int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const platform::FileTimes& times,
                             const SnapshotRef& snapshot, bool overwrite, CopyProgress& progress) {
    platform::File source = platform::File::OpenRead(templatePath, platform::File::Share::Read);
    if (!source.IsOpen()) return FS_FILE_NOTFOUND;
    const std::uint64_t size = source.Size().value_or(0);

    StagedTarget target(targetPath, &source);
    if (!target.IsOpen()) return FS_FILE_WRITEERROR;
    // Buffers the size of a small template, not of a chunk.
    const std::size_t room = CopyBufferFor(size);
    PercentLookahead lookahead(source, std::min(room, kLookaheadBlock));
    StreamingExpander expander(
        snapshot->localTime, parentFolderName, MakeVariableResolver(snapshot),
        LongestVariableNameBytes(*snapshot->environment),
        [&lookahead](std::uint64_t offset) { return lookahead.From(offset); },
        [&target](std::string_view bytes) { return target.file().Write(bytes.data(), bytes.size()); }, room);
    Utf8Checker checker;

    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(room);
    std::uint64_t read = 0;
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get(), room, got)) return FS_FILE_READERROR;
        if (got == 0) break;
        const std::string_view chunk(buffer.get(), got);
        if (!checker.Feed(chunk)) return kContentDeclined;
        if (!expander.Feed(chunk)) return FS_FILE_WRITEERROR;
        if (lookahead.failed()) return FS_FILE_READERROR;
        read += got;
        if (progress.Report(PercentDone(read, size))) return FS_FILE_USERABORT;
    }
    if (!checker.Finish()) return kContentDeclined;
    if (!expander.Finish()) return FS_FILE_WRITEERROR;
    target.file().SetTimes(times);
    source.Close();
    const int moved = target.Commit(overwrite);
    if (moved != FS_FILE_OK) return moved;
    progress.Report(100);
    return FS_FILE_OK;
}
