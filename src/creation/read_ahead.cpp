/*
 * A worker thread fills two buffers in turn while the caller uses the chunk it was last given. A
 * slot's full flag says who may touch its buffer: the worker while clear, the caller while set.
 * The flags change under one lock, and one condition variable wakes both sides.
 */
#include "creation/read_ahead.h"

#include <system_error>
#include <utility>

#include "creation/utf8_checker.h"
#include "platform/last_error.h"

namespace seedcraft {

ReadAhead::ReadAhead(platform::File& source, std::size_t room) : source_(source), room_(room) {
    buffers_[0] = std::make_unique_for_overwrite<char[]>(room_);
    buffers_[1] = std::make_unique_for_overwrite<char[]>(room_);
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the caller reads as it expands.
    }
}

ReadAhead::~ReadAhead() {
    if (!thread_.joinable()) return;
    {
        // Set under the lock, so the worker cannot miss the wake-up between testing stop_ and
        // going to sleep.
        const std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

ReadAhead::Chunk ReadAhead::Next() {
    std::unique_lock<std::mutex> guard(lock_);
    if (handedOut_) {
        // The slot handed out last is the other one: with next_ at 1, slot 0 goes back to the
        // worker.
        slots_[next_ ^ 1].full = false;
        changed_.notify_all();
    }
    // A full slot is delivered even after the worker has finished, so the last chunk or a failure
    // is not lost.
    changed_.wait(guard, [this] { return slots_[next_].full || finished_; });
    if (!slots_[next_].full) return Chunk{};
    const Chunk chunk = slots_[next_].chunk;
    handedOut_ = true;
    next_ ^= 1;
    return chunk;
}

ReadAhead::Chunk ReadAhead::ReadChunk(std::uint64_t offset, char* buffer, Utf8Checker& checker) {
    Chunk chunk;
    std::size_t got = 0;
    if (!source_.ReadAt(offset, buffer, room_, got)) {
        chunk.outcome = CopyOutcome::ReadFailed;
        // Taken at once and on this thread, because the last error belongs to the thread that
        // failed.
        chunk.systemCode = platform::GetLastErrorCode();
        return chunk;
    }
    chunk.bytes = std::string_view(buffer, got);
    // A text found not to be UTF-8 part-way, or cut inside a character at its end.
    const bool wellFormed = got > 0 ? checker.Feed(chunk.bytes) : checker.Finish();
    if (!wellFormed) chunk.outcome = CopyOutcome::NotUtf8;
    return chunk;
}

void ReadAhead::Run() {
    // Runs on every way out of Run, or Next could wait forever for a slot nobody fills.
    struct Finished {
        ReadAhead& self;
        ~Finished() {
            {
                const std::lock_guard<std::mutex> guard(self.lock_);
                self.finished_ = true;
            }
            self.changed_.notify_all();
        }
    } finished{*this};
    // One checker for the whole template, as a character may be split between two chunks.
    Utf8Checker checker;
    std::uint64_t offset = 0;
    for (std::size_t slot = 0;; slot ^= 1) {
        {
            std::unique_lock<std::mutex> guard(lock_);
            changed_.wait(guard, [this, slot] { return stop_ || !slots_[slot].full; });
            if (stop_) return;
        }
        // Read without the lock, so Next can hand out the other slot meanwhile.
        const Chunk chunk = ReadChunk(offset, buffers_[slot].get(), checker);
        {
            const std::lock_guard<std::mutex> guard(lock_);
            slots_[slot].chunk = chunk;
            slots_[slot].full = true;
        }
        changed_.notify_all();
        if (chunk.outcome != CopyOutcome::Done || chunk.bytes.empty()) return;
        // Advances by the bytes read, not by room_, so a short read leaves no gap.
        offset += chunk.bytes.size();
    }
}

}  // namespace seedcraft
