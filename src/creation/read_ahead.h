// Reads a large template a chunk ahead on a thread of its own, checking each
// chunk as UTF-8 there, so that reading and checking the next chunk overlap
// the expansion of the one at hand.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "creation/copy_outcome.h"
#include "platform/platform.h"

namespace seedcraft {

class Utf8Checker;

class ReadAhead {
public:
    // Worth a thread from this size on; a smaller template is read as it is
    // expanded. Not under Windows: there a thread added over a mebibyte to a
    // copy's memory under Wine and took no time off it.
    static constexpr bool kUsed = !platform::kWindows;
    static constexpr std::uint64_t kFromSize = 1u << 20;

    // Reads `source` from its start, `room` bytes at a time, into two buffers
    // of that size. The source is read only at offsets, so another reader of
    // the same file at offsets may run beside it.
    ReadAhead(platform::File& source, std::size_t room);
    // Waits for the thread, which finishes at most the one read it is in.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // False when no thread could be started: then nothing was read.
    bool Running() const { return thread_.joinable(); }

    struct Chunk {
        // ReadFailed (the system's code beside it) or NotUtf8 end the
        // reading; so does an empty chunk, the end of the template.
        CopyOutcome outcome = CopyOutcome::Done;
        std::uint32_t systemCode = 0;
        std::string_view bytes;
    };

    // The next chunk, once read and checked. The chunk returned before is
    // handed back to be read into: its bytes are gone. Asked again after the
    // last chunk: an empty chunk.
    Chunk Next();

private:
    struct Slot {
        bool full = false;
        Chunk chunk;
    };

    void Run();
    Chunk ReadChunk(std::uint64_t offset, char* buffer, Utf8Checker& checker);

    platform::File& source_;
    std::size_t room_;
    std::unique_ptr<char[]> buffers_[2];
    std::mutex lock_;
    std::condition_variable changed_;
    Slot slots_[2];
    std::size_t next_ = 0;
    bool handedOut_ = false;
    bool stop_ = false;
    // The thread read its last chunk (or stopped).
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace seedcraft
