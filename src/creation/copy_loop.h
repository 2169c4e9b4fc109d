// The one loop that moves a template into its new file, chunk by chunk,
// whether its bytes go as they are or with the variables in its text expanded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "creation/copy_outcome.h"
#include "creation/copy_progress.h"
#include "creation/staged_target.h"
#include "platform/platform.h"

namespace seedcraft {

// What happens to each chunk on its way from the template to the new file.
struct ChunkTransform {
    // Takes the next chunk of at most `room` bytes of the template, through
    // `buffer`, into the new file; `got` tells how many template bytes that
    // was, 0 at the end. Done to go on; a failure carries its reason.
    std::function<CopyResult(char* buffer, std::size_t room, std::size_t& got)> pass;
    // After the last chunk: writes what the transform still holds. May be empty.
    std::function<CopyResult()> finish;
};

// Runs `transform` over the template (`size` bytes, 0 when not known) with a
// progress report after each chunk, gives the new file `times`, puts it in
// place and reports 100. `room`: the buffer the chunks pass through (0: the
// transform reads into buffers of its own).
CopyResult CopyInChunks(platform::File& source, std::uint64_t size, StagedTarget& target, std::size_t room,
                        const ChunkTransform& transform, const platform::FileTimes& times, bool overwrite,
                        CopyProgress& progress);

// Copied × 100 ÷ size, truncated and kept within 0 to 100; 100 when the size is unknown.
int PercentDone(std::uint64_t copied, std::uint64_t size);

}  // namespace seedcraft
