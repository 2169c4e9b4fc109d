// The one way out of every export. An exception that unwinds into the host
// ends the file manager with every panel the user had open, so whatever an
// export's work throws becomes the failure its host already understands.
#pragma once

#include <cstdint>

#include "platform/last_error.h"

namespace seedcraft {

// Runs `work` and returns its result; any exception gives `failure` instead.
template <typename Result, typename Work>
Result GuardExport(Result failure, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        return failure;
    }
}

// For the exports whose failure the host explains by the thread's last
// error: an exception also sets `lastError`. What the work can throw is a
// lack of resources (memory, a lock that cannot be had), so callers pass the
// code for "not enough memory".
template <typename Result, typename Work>
Result GuardExport(Result failure, std::uint32_t lastError, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
    }
    // Set once the exception is gone, so that freeing it cannot change the code.
    platform::SetLastErrorCode(lastError);
    return failure;
}

// For the exports that return nothing: an exception just ends the call.
template <typename Work>
void GuardExport(Work&& work) noexcept {
    try {
        work();
    } catch (...) {
    }
}

}  // namespace seedcraft
