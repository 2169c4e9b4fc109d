// How the file functions hand back what went wrong: only to a caller that asked.
#pragma once

#include "platform/files.h"

namespace seedcraft::platform {

inline void ReportError(FileError* error, FileError value) {
    if (error != nullptr) *error = value;
}

}  // namespace seedcraft::platform
