// The records and handles that cross the boundary between the host and the
// plug-in, declared here once for both platforms. The host relies on their
// layout byte for byte, so every offset is checked below; nothing here needs
// an operating-system header, which keeps this folder a leaf.
#pragma once

#include <cstddef>
#include <cstdint>

// Every export and callback uses the system calling convention of 32-bit
// Windows (stdcall); elsewhere there is only one.
#ifdef _WIN32
#define SC_CALL __stdcall
#define SC_EXPORT extern "C"
#else
#define SC_CALL
#define SC_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace seedcraft::abi {

// The host's wide character: the compiler's wchar_t on Windows (two bytes),
// char16_t natively, where wchar_t is four.
#ifdef _WIN32
using HostWideChar = wchar_t;
#else
using HostWideChar = char16_t;
#endif

// Opaque to the plug-in: a find handle it made, the host's main window, an
// icon it hands over.
using HostHandle = void*;
using HostWindow = void*;
using HostIcon = void*;

// 100-nanosecond intervals since 1601-01-01 UTC, split in two halves.
struct HostFileTime {
    std::uint32_t dwLowDateTime;
    std::uint32_t dwHighDateTime;
};

// One row of a folder listing, in the host's wide (FindDataW) or ANSI
// (FindDataA) form.
template <typename Char>
struct FindData {
    std::uint32_t dwFileAttributes;
    HostFileTime ftCreationTime;
    HostFileTime ftLastAccessTime;
    HostFileTime ftLastWriteTime;
    std::uint32_t nFileSizeHigh;
    std::uint32_t nFileSizeLow;
    std::uint32_t dwReserved0;
    std::uint32_t dwReserved1;
    Char cFileName[260];
    Char cAlternateFileName[14];
};
using FindDataW = FindData<HostWideChar>;
using FindDataA = FindData<char>;

// The host's own records that pass through untouched.
struct RemoteInfo;
struct DefaultParams;

static_assert(sizeof(HostFileTime) == 8);
static_assert(sizeof(HostWideChar) == 2);
static_assert(offsetof(FindDataW, ftCreationTime) == 4);
static_assert(offsetof(FindDataW, nFileSizeHigh) == 28);
static_assert(offsetof(FindDataW, dwReserved0) == 36);
static_assert(offsetof(FindDataW, cFileName) == 44);
static_assert(offsetof(FindDataW, cAlternateFileName) == 44 + 520);
static_assert(sizeof(FindDataW) == 592);
static_assert(offsetof(FindDataA, cFileName) == 44);
static_assert(offsetof(FindDataA, cAlternateFileName) == 44 + 260);
static_assert(sizeof(FindDataA) == 320);

// The host's path buffers: 259 characters and a terminator.
inline constexpr int kMaxPath = 260;

inline const HostHandle kInvalidHostHandle = reinterpret_cast<HostHandle>(static_cast<std::intptr_t>(-1));

// Find records hold names as the host's wide character type; the system's text is char16_t.
inline char16_t* WideName(FindDataW& record) { return reinterpret_cast<char16_t*>(record.cFileName); }
inline const char16_t* WideName(const FindDataW& record) {
    return reinterpret_cast<const char16_t*>(record.cFileName);
}
inline char16_t* AsChar16(HostWideChar* text) { return reinterpret_cast<char16_t*>(text); }
inline const char16_t* AsChar16(const HostWideChar* text) { return reinterpret_cast<const char16_t*>(text); }

inline std::uint64_t FileTimeToU64(const HostFileTime& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
inline HostFileTime U64ToFileTime(std::uint64_t v) {
    HostFileTime t{};
    t.dwLowDateTime = static_cast<std::uint32_t>(v);
    t.dwHighDateTime = static_cast<std::uint32_t>(v >> 32);
    return t;
}

}  // namespace seedcraft::abi
