// Why a call failed, in the system's terms, for a message to the user.
#pragma once

#include <cstdint>
#include <string>

namespace seedcraft::platform {

// The few reasons a file operation meets in a short phrase of our own
// ("read-only file system", "too many links"), any other as the system words
// it, with its number. `code` is errno natively, GetLastError under Windows.
std::u16string SystemErrorText(std::uint32_t code);

}  // namespace seedcraft::platform
