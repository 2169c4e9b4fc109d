/*
 * Drives a copy chunk by chunk: the transform's pass reads and writes, progress is reported, and
 * an empty pass leads to finish, timestamps and commit. A failed pass or finish, or an abort,
 * returns before the commit.
 */
#include "creation/copy_loop.h"

#include <memory>

namespace seedcraft {

int PercentDone(std::uint64_t copied, std::uint64_t size) {
    if (size == 0) return 100;
    // A template that grows while it is copied must not take the host past 100.
    if (copied >= size) return 100;
    // Here copied is below size, so this gives 0 to 99: 262144 of 1000000 is 26.
    return static_cast<int>(copied * 100 / size);
}

CopyResult CopyInChunks(platform::File& source, std::uint64_t size, StagedTarget& target, std::size_t room,
                        const ChunkTransform& transform, const platform::FileTimes& times, bool overwrite,
                        CopyProgress& progress) {
    // A transform that reads by itself needs no buffer (room 0).
    const std::unique_ptr<char[]> buffer = room > 0 ? std::make_unique_for_overwrite<char[]>(room) : nullptr;
    std::uint64_t copied = 0;
    for (;;) {
        std::size_t got = 0;
        const CopyResult passed = transform.pass(buffer.get(), room, got);
        if (!passed.done()) return passed;
        if (got == 0) break;
        // Bytes read, not written, so expanded text cannot skew the percentage.
        copied += got;
        if (progress.Report(PercentDone(copied, size))) return CopyOutcome::Aborted;
    }
    if (transform.finish) {
        const CopyResult finished = transform.finish();
        if (!finished.done()) return finished;
    }
    target.file().SetTimes(times);
    source.Close();
    const CopyOutcome placed = target.Commit(overwrite);
    if (placed != CopyOutcome::Done) return {placed, target.failure()};
    // The answer is ignored, since the file is already in place.
    progress.Report(100);
    return CopyOutcome::Done;
}

}  // namespace seedcraft
