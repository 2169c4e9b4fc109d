#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "abi/result_codes.h"
#include "creation/copy_out.h"
#include "creation/staged_target.h"
#include "creation/utf8_checker.h"
#include "variables/expand_stream.h"

namespace {

constexpr int kDeclined = -1;
constexpr std::size_t kChunk = 262144;

// Answers the expander's rare question whether a "%" lies ahead by reading
// the template through a handle of its own, from where the question points.
class PercentLookahead {
public:
    explicit PercentLookahead(const std::u16string& templatePath) : templatePath_(templatePath) {}

    bool From(std::uint64_t offset) {
        if (percentAt_ && *percentAt_ >= offset) return true;
        if (noneFrom_ && *noneFrom_ <= offset) return false;
        if (!file_.IsOpen()) {
            file_ = platform::File::OpenRead(templatePath_, platform::File::Share::Read);
            buffer_.reset(new char[kBlock]);
        }
        if (!file_.Seek(offset)) return false;
        for (std::uint64_t at = offset;;) {
            std::size_t got = 0;
            if (!file_.Read(buffer_.get(), kBlock, got) || got == 0) break;
            if (const void* found = std::memchr(buffer_.get(), '%', got)) {
                percentAt_ = at + static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get());
                return true;
            }
            at += got;
        }
        noneFrom_ = offset;
        return false;
    }

private:
    static constexpr std::size_t kBlock = 65536;
    const std::u16string& templatePath_;
    platform::File file_;
    std::unique_ptr<char[]> buffer_;
    std::optional<std::uint64_t> percentAt_;
    std::optional<std::uint64_t> noneFrom_;
};

}  // namespace

// One pass: the template is checked as UTF-8 while it is expanded into the
// temporary file, which goes when an ill-formed sequence turns up, so the
// template is read once, and progress follows the bytes read.
int CopyWithContentVariables(const CopyJob& job, CopyProgress& progress) {
    platform::File source = platform::File::OpenRead(job.templatePath, platform::File::Share::Read);
    if (!source.IsOpen()) return FS_FILE_NOTFOUND;
    const std::uint64_t size = source.Size().value_or(0);

    StagedTarget target(job.targetPath);
    if (!target.IsOpen()) return FS_FILE_WRITEERROR;
    PercentLookahead lookahead(job.templatePath);
    StreamingExpander expander(
        job.snapshot->localTime, job.parentFolderName, MakeVariableResolver(job.snapshot),
        LongestVariableNameBytes(*job.snapshot->environment),
        [&lookahead](std::uint64_t offset) { return lookahead.From(offset); },
        [&target](std::string_view bytes) { return target.file().Write(bytes.data(), bytes.size()); });
    Utf8Checker checker;

    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    std::uint64_t read = 0;
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get(), kChunk, got)) return FS_FILE_READERROR;
        if (got == 0) break;
        const std::string_view chunk(buffer.get(), got);
        if (!checker.Feed(chunk)) return kDeclined;
        if (!expander.Feed(chunk)) return FS_FILE_WRITEERROR;
        read += got;
        if (progress.Report(PercentDone(read, size))) return FS_FILE_USERABORT;
    }
    if (!checker.Finish()) return kDeclined;
    if (!expander.Finish()) return FS_FILE_WRITEERROR;
    target.file().SetTimes(job.times);
    source.Close();
    const int moved = target.Commit(job.overwrite);
    if (moved != FS_FILE_OK) return moved;
    progress.Report(100);
    return FS_FILE_OK;
}
