/*
 * Pairs an outcome with the thread's last system error, translated into a FileError.
 */
#include "creation/copy_outcome.h"

#include "platform/last_error.h"

namespace seedcraft {

CopyResult FailedCall(CopyOutcome outcome) {
    return {outcome, platform::FileErrorFromSystem(platform::GetLastErrorCode())};
}

}  // namespace seedcraft
