#include "creation/byte_copy.h"

#include <memory>

#include "abi/result_codes.h"
#include "creation/chunk_size.h"
#include "creation/report_progress.h"
#include "creation/staged_target.h"

int PercentDone(std::uint64_t copied, std::uint64_t size) {
    if (size == 0) return 100;
    // A template that grows while it is copied must not take the host past 100.
    if (copied >= size) return 100;
    return static_cast<int>(copied * 100 / size);
}

int CopyTemplateBytes(const std::u16string& templatePath, const std::u16string& targetPath, bool overwrite,
                      const platform::FileTimes& times, CopyProgress& progress) {
    platform::FileError openError = platform::FileError::None;
    platform::File source = platform::File::OpenRead(templatePath, platform::File::Share::Read, &openError);
    if (!source.IsOpen()) {
        const bool missing =
            openError == platform::FileError::NotFound || openError == platform::FileError::PathNotFound;
        return missing ? FS_FILE_NOTFOUND : FS_FILE_READERROR;
    }
    const std::uint64_t size = source.Size().value_or(0);

    StagedTarget target(targetPath, &source);
    if (!target.IsOpen()) return FS_FILE_WRITEERROR;

    const std::size_t room = CopyBufferFor(size);
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(room);
    std::uint64_t copied = 0;
    for (;;) {
        std::size_t got = 0;
        const platform::File::ChunkResult chunk = source.CopyTo(target.file(), buffer.get(), room, got);
        if (chunk == platform::File::ChunkResult::ReadFailed) return FS_FILE_READERROR;
        if (chunk == platform::File::ChunkResult::WriteFailed) return FS_FILE_WRITEERROR;
        if (chunk == platform::File::ChunkResult::EndOfFile) break;
        copied += got;
        if (progress.Report(PercentDone(copied, size))) return FS_FILE_USERABORT;
    }
    target.file().SetTimes(times);
    source.Close();
    const int moved = target.Commit(overwrite);
    if (moved != FS_FILE_OK) return moved;
    progress.Report(100);
    return FS_FILE_OK;
}
