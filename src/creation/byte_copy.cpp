/*
 * Copies an open template unchanged into a staged target by lending CopyInChunks a transform whose
 * pass is a single CopyTo and whose finish is empty; the loop there does the progress, timestamps
 * and commit.
 */
#include "creation/byte_copy.h"

#include "creation/chunk_size.h"
#include "creation/copy_loop.h"
#include "creation/staged_target.h"

namespace seedcraft {

namespace {

CopyResult ResultOf(platform::File::ChunkResult chunk) {
    switch (chunk) {
        case platform::File::ChunkResult::ReadFailed:
            return FailedCall(CopyOutcome::ReadFailed);
        case platform::File::ChunkResult::WriteFailed:
            return FailedCall(CopyOutcome::WriteFailed);
        // Both count as Done: the loop ends on a got of 0, not on this outcome.
        case platform::File::ChunkResult::Copied:
        case platform::File::ChunkResult::EndOfFile:
            break;
    }
    return CopyOutcome::Done;
}

}  // namespace

CopyResult CopyTemplateBytes(platform::File& source, const CopyJob& job, CopyProgress& progress) {
    // An unknown size becomes 0, which gives a 4096-byte buffer and makes each report say 100.
    const std::uint64_t size = source.Size().value_or(0);
    StagedTarget target(job.targetPath, &source);
    if (!target.IsOpen()) return {CopyOutcome::WriteFailed, target.failure()};
    // The bytes as they are, inside the kernel where the system can.
    const ChunkTransform same{[&source, &target](char* buffer, std::size_t room, std::size_t& got) {
                                  return ResultOf(source.CopyTo(target.file(), buffer, room, got));
                              },
                              {}};
    return CopyInChunks(source, size, target, CopyBufferFor(size), same, job.times, job.overwrite, progress);
}

}  // namespace seedcraft
