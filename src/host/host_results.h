// The one place where the subsystems' outcomes become the host's result codes.
#pragma once

#include "commands/verbs.h"
#include "creation/copy_outcome.h"

namespace seedcraft {

int ToFileResult(CopyOutcome outcome);
int ToExecResult(VerbOutcome outcome);

}  // namespace seedcraft
