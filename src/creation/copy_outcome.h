// How a copy out of the virtual folder ended, in the creation code's own
// terms, with the system's reason beside it: one result from the call that
// failed up to the host's adapter, which alone tells the host.
#pragma once

#include "platform/files.h"

namespace seedcraft {

enum class CopyOutcome {
    Done,              // the target was written and its times set
    TargetExists,      // a file or folder of that name exists and overwriting was not asked for
    TemplateNotFound,  // no template behind the entry, or it cannot be opened
    ReadFailed,        // the template could not be read
    WriteFailed,       // the target could not be made or written
    Aborted,           // the user asked to stop
    Declined,          // the user kept the file the answers to the name's questions named: nothing made
    NotSupported,      // the entry is not one that can be copied (the link entry)
    // The content path only: the template is not UTF-8 text. Nothing was
    // made, and the template is copied byte for byte instead.
    NotUtf8,
};

struct CopyResult {
    CopyOutcome outcome = CopyOutcome::Done;
    // Why, where a system call failed: its kind and the system's own code.
    // None where nothing failed or the outcome was found by looking (the
    // target exists, the user stopped).
    platform::FileError cause;

    constexpr CopyResult() = default;
    constexpr CopyResult(CopyOutcome o) : outcome(o) {}
    constexpr CopyResult(CopyOutcome o, platform::FileError why) : outcome(o), cause(why) {}
    bool done() const { return outcome == CopyOutcome::Done; }
};

// The outcome of a call that has just failed, with the reason it left as the
// thread's last error, taken before anything can change it.
CopyResult FailedCall(CopyOutcome outcome);

}  // namespace seedcraft
