// The test-only build of the plug-in that both fault tests load, and what
// they read back from a call.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "abi/records.h"
#include "support/plugin_loader.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace seedcraft::test {

// Built beside the plug-in that ships, under the same file name.
inline std::filesystem::path FaultPluginPath() {
    const std::filesystem::path shipped = BuiltPluginPath();
    return shipped.parent_path() / "fault-injection" / shipped.filename();
}

inline const abi::HostWideChar* W(const std::u16string& s) { return reinterpret_cast<const abi::HostWideChar*>(s.c_str()); }

// The thread's last error, as a host reads it after a call.
inline std::uint32_t LastError() {
#ifdef _WIN32
    return GetLastError();
#else
    return static_cast<std::uint32_t>(errno);
#endif
}

}  // namespace seedcraft::test
