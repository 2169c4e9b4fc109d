// How much of a template a copy moves at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace seedcraft {

// A chunk: large enough that a big file costs few calls, small enough that
// progress reports come often and memory stays flat.
inline constexpr std::size_t kCopyChunk = 262144;

// The buffer for a file of `size` bytes: the file and one byte more, which
// shows its end in the same read, up to a chunk; never under 4 KiB, so a file
// that grows meanwhile (or whose size was not had) still moves in pieces of
// some size. Most templates are a few KiB: their buffers then come from the
// heap's free lists, where a chunk of 256 KiB is fresh memory from the system
// on every call (and under Wine costs more than copying the whole file).
inline std::size_t CopyBufferFor(std::uint64_t size) {
    constexpr std::size_t kSmallest = 4096;
    if (size >= kCopyChunk) return kCopyChunk;
    return std::max(kSmallest, static_cast<std::size_t>(size) + 1);
}

}  // namespace seedcraft
