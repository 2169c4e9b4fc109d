// Owners of the kernel's handles, so that no way out of a function, an
// exception's included, leaves one open.
#pragma once

#include <memory>

#include "platform/win32/windows_includes.h"

namespace seedcraft::platform::win32 {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using ScopedHandle = std::unique_ptr<void, HandleCloser>;

// The owner of what CreateFileW gave: none for INVALID_HANDLE_VALUE.
inline ScopedHandle OwnHandle(HANDLE handle) {
    return ScopedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

struct FindCloser {
    void operator()(HANDLE handle) const { FindClose(handle); }
};
// A search of FindFirstFileW; none for INVALID_HANDLE_VALUE.
using ScopedFind = std::unique_ptr<void, FindCloser>;

inline ScopedFind OwnFind(HANDLE handle) { return ScopedFind(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

}  // namespace seedcraft::platform::win32
