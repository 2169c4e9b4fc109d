// Linked into the test-only build of the plug-in, whose file services are
// compiled with their fault points (src/platform/common/file_fault_points.h),
// never into the one that ships: a countdown over the plug-in's calls of the
// system's file functions, armed through one extra export, makes the chosen
// one fail as the system would, and tells afterwards which call that was.
#include <atomic>
#include <cstdint>
#include <algorithm>
#include <iterator>
#include <mutex>

#include "abi/records.h"
#include "platform/common/file_fault_points.h"

using seedcraft::platform::FileCall;
using seedcraft::platform::FileFault;

namespace {

constexpr int kKinds = static_cast<int>(FileCall::Enumerate) + 1;

// What the test reads back about the run since it last armed the countdown.
struct FileFaultReport {
    int fired;             // the FileCall that failed, plus one; 0 when the countdown was not reached
    int closeAfterWrite;   // it was the close of a file with writes not put on the disk since
    int retried;           // a call of the same kind came within the two calls after it
    long ordinal;          // which call of its kind it was in the run, from 1
    long total;            // how many calls of that kind the run made in all
    long calls;            // how many calls of any kind the run made
};

struct Countdown {
    std::mutex lock;
    unsigned kinds = 0;  // bit mask of the FileCall values counted
    long remaining = 0;  // counted calls still to succeed; 0 when none is armed
    FileFault fault;
    long perKind[kKinds] = {};
    long calls = 0;
    int firedKind = -1;
    long firedOrdinal = 0;
    bool firedAfterWrite = false;
    long firedAt = 0;
    bool retried = false;
    // Handles written to since they were opened or last flushed, so that a
    // close can tell whether it could have been the one to report a failed
    // write. No memory is taken here: the allocation countdown shares the
    // plug-in.
    std::intptr_t written[64] = {};
    std::size_t writtenCount = 0;

    void NoteWritten(std::intptr_t handle) {
        std::intptr_t* end = written + writtenCount;
        if (std::find(written, end, handle) == end && writtenCount < std::size(written)) written[writtenCount++] = handle;
    }
    bool ForgetWritten(std::intptr_t handle) {
        std::intptr_t* end = written + writtenCount;
        std::intptr_t* found = std::find(written, end, handle);
        if (found == end) return false;
        *found = written[--writtenCount];
        return true;
    }
};

Countdown countdown;

bool Writes(FileCall call) {
    return call == FileCall::Write || call == FileCall::KernelCopy || call == FileCall::Truncate ||
           call == FileCall::Reserve;
}

}  // namespace

namespace seedcraft::platform {

FileFault FileFaultAt(FileCall call, std::intptr_t handle) {
    const std::lock_guard<std::mutex> guard(countdown.lock);
    const int kind = static_cast<int>(call);
    ++countdown.calls;
    ++countdown.perKind[kind];
    if (countdown.firedKind == kind && countdown.calls - countdown.firedAt <= 2) countdown.retried = true;
    bool afterWrite = false;
    if (handle != -1 && Writes(call)) countdown.NoteWritten(handle);
    if (call == FileCall::Close) afterWrite = countdown.ForgetWritten(handle);
    if (call == FileCall::Flush) countdown.ForgetWritten(handle);
    if (countdown.remaining == 0 || (countdown.kinds & (1u << kind)) == 0) return {};
    if (--countdown.remaining != 0) return {};
    countdown.firedKind = kind;
    countdown.firedOrdinal = countdown.perKind[kind];
    countdown.firedAfterWrite = afterWrite;
    countdown.firedAt = countdown.calls;
    return countdown.fault;
}

}  // namespace seedcraft::platform

// Arms the countdown: the `nth` call from now among the kinds in `kinds` (bit
// 1 << FileCall) is made to fail (`effect` 1, with the system code `code`) or
// to write only half of what it is given (`effect` 2, writes only). `nth` 0
// disarms. `report`, when given, receives what happened since the last arm.
SC_EXPORT int SC_CALL SeedcraftArmFileFault(unsigned kinds, long nth, int effect, unsigned code,
                                            FileFaultReport* report) {
    const std::lock_guard<std::mutex> guard(countdown.lock);
    const bool reached = countdown.firedKind >= 0;
    if (report != nullptr) {
        report->fired = countdown.firedKind + 1;
        report->closeAfterWrite = countdown.firedAfterWrite ? 1 : 0;
        report->retried = countdown.retried ? 1 : 0;
        report->ordinal = countdown.firedOrdinal;
        report->total = reached ? countdown.perKind[countdown.firedKind] : 0;
        report->calls = countdown.calls;
    }
    countdown.kinds = kinds;
    countdown.remaining = nth > 0 ? nth : 0;
    countdown.fault.effect = effect == 2 ? FileFault::Effect::ShortWrite : FileFault::Effect::Fail;
    countdown.fault.code = code;
    for (long& count : countdown.perKind) count = 0;
    countdown.calls = 0;
    countdown.firedKind = -1;
    countdown.firedOrdinal = 0;
    countdown.firedAfterWrite = false;
    countdown.firedAt = 0;
    countdown.retried = false;
    countdown.writtenCount = 0;
    return reached ? 1 : 0;
}
