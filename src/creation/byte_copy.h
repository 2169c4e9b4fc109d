// A new file from a template, byte for byte, written beside its target and
// moved into place once complete.
#pragma once

#include "creation/copy_outcome.h"
#include "creation/copy_progress.h"
#include "creation/create_from_template.h"
#include "platform/platform.h"

namespace seedcraft {

// The copy of the open template, from its current position, in chunks of
// 256 KiB (a smaller template in one) with a progress report after each one
// and a final 100.
CopyResult CopyTemplateBytes(platform::File& source, const CopyJob& job, CopyProgress& progress);

}  // namespace seedcraft
