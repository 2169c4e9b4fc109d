// The thread's last error, the one word besides a result code that a host reads
// after a call (errno natively, GetLastError under Windows).
#pragma once

#include <cstdint>

namespace seedcraft::platform {

void SetLastErrorCode(std::uint32_t code);
std::uint32_t GetLastErrorCode();

}  // namespace seedcraft::platform
