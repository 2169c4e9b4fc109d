// The one place where the subsystems' outcomes become the host's result codes.
#pragma once

#include "creation/copy_outcome.h"

int ToFileResult(CopyOutcome outcome);
