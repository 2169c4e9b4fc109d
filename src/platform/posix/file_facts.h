// What the POSIX implementation files share in turning the kernel's facts
// about a file into the Windows terms of the interface: times in 100 ns since
// 1601, attribute bits from the mode.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstdint>

#include "platform/files.h"

namespace seedcraft::platform::posix {

inline constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000ull;
// 1970-01-01 00:00 UTC, the Unix epoch, as a file time.
inline constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
inline constexpr std::uint64_t kUnixEpochSeconds = kUnixEpochAsFileTime / kFileTimeUnitsPerSecond;

inline timespec ToTimespec(std::uint64_t fileTime) {
    constexpr std::int64_t kUnits = static_cast<std::int64_t>(kFileTimeUnitsPerSecond);
    timespec ts{};
    const std::int64_t units = static_cast<std::int64_t>(fileTime - kUnixEpochAsFileTime);
    ts.tv_sec = static_cast<time_t>(units / kUnits);
    ts.tv_nsec = static_cast<long>((units % kUnits) * 100);
    if (ts.tv_nsec < 0) {
        ts.tv_nsec += 1000000000;
        ts.tv_sec -= 1;
    }
    return ts;
}

inline std::uint64_t FromTimespec(const timespec& ts) {
    return kUnixEpochAsFileTime + static_cast<std::uint64_t>(ts.tv_sec) * kFileTimeUnitsPerSecond +
           static_cast<std::uint64_t>(ts.tv_nsec) / 100;
}

inline std::uint64_t FromStatxTime(const struct statx_timestamp& t) {
    return FromTimespec(timespec{static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)});
}

// A file system that keeps no birth time shows the last write as creation.
inline FileTimes TimesOf(const struct statx& sx) {
    FileTimes times;
    times.lastAccess = FromStatxTime(sx.stx_atime);
    times.lastWrite = FromStatxTime(sx.stx_mtime);
    times.creation = (sx.stx_mask & STATX_BTIME) != 0 ? FromStatxTime(sx.stx_btime) : times.lastWrite;
    return times;
}

// Directory, read-only when the owner may not write, hidden for dot-names,
// normal when nothing else applies.
inline std::uint32_t AttributesOf(std::uint32_t mode, bool dotName) {
    std::uint32_t attributes = 0;
    if (S_ISDIR(mode)) attributes |= kAttributeDirectory;
    if ((mode & S_IWUSR) == 0) attributes |= kAttributeReadOnly;
    if (dotName) attributes |= kAttributeHidden;
    return attributes == 0 ? kAttributeNormal : attributes;
}

}  // namespace seedcraft::platform::posix
