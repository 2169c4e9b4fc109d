#include "creation/copy_loop.h"

#include <memory>

#include "platform/last_error.h"

namespace seedcraft {

int PercentDone(std::uint64_t copied, std::uint64_t size) {
    if (size == 0) return 100;
    // A template that grows while it is copied must not take the host past 100.
    if (copied >= size) return 100;
    return static_cast<int>(copied * 100 / size);
}

namespace {

// The reason a read or write just failed with is the thread's last error,
// until the next call that fails or cleans up.
CopyOutcome Failed(CopyOutcome outcome, platform::FileError* cause) {
    const bool failed = outcome == CopyOutcome::ReadFailed || outcome == CopyOutcome::WriteFailed;
    if (failed && cause != nullptr) *cause = platform::FileErrorFromSystem(platform::GetLastErrorCode());
    return outcome;
}

}  // namespace

CopyOutcome CopyInChunks(platform::File& source, std::uint64_t size, StagedTarget& target, std::size_t room,
                         const ChunkTransform& transform, const platform::FileTimes& times, bool overwrite,
                         CopyProgress& progress, platform::FileError* cause) {
    // A transform that reads by itself needs no buffer (room 0).
    const std::unique_ptr<char[]> buffer = room > 0 ? std::make_unique_for_overwrite<char[]>(room) : nullptr;
    std::uint64_t copied = 0;
    for (;;) {
        std::size_t got = 0;
        const CopyOutcome passed = transform.pass(buffer.get(), room, got);
        if (passed != CopyOutcome::Done) return Failed(passed, cause);
        if (got == 0) break;
        copied += got;
        if (progress.Report(PercentDone(copied, size))) return CopyOutcome::Aborted;
    }
    if (transform.finish) {
        const CopyOutcome finished = transform.finish();
        if (finished != CopyOutcome::Done) return Failed(finished, cause);
    }
    target.file().SetTimes(times);
    source.Close();
    const CopyOutcome placed = target.Commit(overwrite);
    if (placed != CopyOutcome::Done) {
        if (cause != nullptr) *cause = target.failure();
        return placed;
    }
    progress.Report(100);
    return CopyOutcome::Done;
}

}  // namespace seedcraft
