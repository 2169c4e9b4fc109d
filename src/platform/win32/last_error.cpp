/*
 * Passes the calling thread's Win32 last-error value in and out as a plain 32-bit integer.
 */
#include "platform/last_error.h"

#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {

void SetLastErrorCode(std::uint32_t code) { ::SetLastError(code); }
std::uint32_t GetLastErrorCode() { return ::GetLastError(); }

}  // namespace seedcraft::platform
