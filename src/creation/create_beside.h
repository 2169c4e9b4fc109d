// A file of copy-out's own beside a target, under a fresh temporary name.
#pragma once

#include <cstdint>
#include <string>

#include "creation/leftover_names.h"
#include "platform/platform.h"

namespace seedcraft {

// Creates a file that did not exist beside `target` under a fresh temporary
// name of the given kind, with `unixMode`'s permission bits natively; its
// path, or empty (with `failure`) when none could be made.
std::u16string CreateBeside(const std::u16string& target, TemporaryKind kind, std::uint32_t unixMode,
                            platform::File& file, platform::FileError& failure);

}  // namespace seedcraft
