// What copies that did not finish left beside their targets, as `check`
// reports it: the old contents of files they were writing.
#pragma once

#include <string>

#include "finding.h"

namespace seedcraft {

// One finding per such file in `folder` (not below it): a journal, which the
// next copy into the folder puts back into its file, or old contents kept
// under a name no copy acts on, which nothing removes.
Findings ReportLeftovers(const std::u16string& folder);

}  // namespace seedcraft
