// Finding the bytes that need attention in runs of ordinary ones, sixteen
// bytes at a time with SSE2 (sse2_kernels.h), a word or a unit at a time
// elsewhere. Every x86-64 processor has SSE2, so there the vector loops are
// inlined: the callers ask about runs of a few bytes, where a call would cost
// more than the scan. A 32-bit x86 build asks the processor once and calls
// them only where it has SSE2. Both ways give the same answer; the portable
// one stays callable so that they can be compared.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#define SC_VECTORS_INLINE 1
#include "platform/common/sse2_kernels.h"
#elif defined(__i386__)
#define SC_VECTORS_CHOSEN 1
#endif

namespace seedcraft {

namespace byte_scan {
namespace detail {

static_assert(std::endian::native == std::endian::little);
inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// "$" and "%" (0x24, 0x25) differ only in their lowest bit: with that bit
// set both become 0x25, so one comparison finds either.
inline bool IsSign(char c) { return (static_cast<unsigned char>(c) | 1u) == 0x25u; }
inline bool IsSign16(char16_t c) { return (c | 1u) == 0x25u; }

}  // namespace detail

inline std::size_t NextSignPortable(const char* data, std::size_t i, std::size_t size) {
    constexpr std::uint64_t kSign = 0x2525252525252525ull;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        const std::uint64_t x = (word | detail::kOnes) ^ kSign;
        // Nonzero when a byte of x is zero; the lowest flag marks the first one.
        const std::uint64_t zero = (x - detail::kOnes) & ~x & detail::kHighs;
        if (zero != 0) return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
    }
    while (i < size && !detail::IsSign(data[i])) ++i;
    return i;
}

inline std::size_t NextNonAsciiPortable(const char* data, std::size_t i, std::size_t size) {
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        if (const std::uint64_t high = word & detail::kHighs; high != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(high)) / 8;
        }
    }
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80u) ++i;
    return i;
}

// The same over UTF-16 units.
inline std::size_t NextSign16Portable(const char16_t* data, std::size_t i, std::size_t size) {
    while (i < size && !detail::IsSign16(data[i])) ++i;
    return i;
}
inline std::size_t Find16Portable(const char16_t* data, std::size_t i, std::size_t size, char16_t unit) {
    while (i < size && data[i] != unit) ++i;
    return i;
}
// The first unit from `i` on that is half of a surrogate pair.
inline std::size_t NextSurrogate16Portable(const char16_t* data, std::size_t i, std::size_t size) {
    while (i < size && (data[i] & 0xF800u) != 0xD800u) ++i;
    return i;
}

// Copies `data` into `out` up to its first sign, its end or `room` units,
// whichever comes first; returns the units copied. The vector way stores each
// block as it looks at it, so a run between two variables is read once; its
// stores stay within `room` too.
template <typename Unit>
std::size_t CopyToSignPortable(const Unit* data, std::size_t size, Unit* out, std::size_t room) {
    const std::size_t limit = size < room ? size : room;
    std::size_t i = 0;
    while (i < limit && (static_cast<std::make_unsigned_t<Unit>>(data[i]) | 1u) != 0x25u) ++i;
    std::memcpy(out, data, i * sizeof(Unit));
    return i;
}

// The first `byte` of `data`, null when there is none: most searches end
// within a few bytes (the "%" that closes a name), where the library's
// search costs more to call than to run.
inline const char* FindByte(const char* data, std::size_t size, char byte) {
#if defined(SC_VECTORS_INLINE)
    if (size >= 16) {
        if (const char* found = sse2::FindByteNear(data, byte)) return found;
        return static_cast<const char*>(std::memchr(data + 16, byte, size - 16));
    }
#endif
    return static_cast<const char*>(std::memchr(data, byte, size));
}

#if defined(SC_VECTORS_INLINE)

inline bool UsesVectors() { return true; }
inline std::size_t NextSign(const char* data, std::size_t i, std::size_t size) { return sse2::NextSign(data, i, size); }
inline std::size_t NextNonAscii(const char* data, std::size_t i, std::size_t size) {
    return sse2::NextNonAscii(data, i, size);
}
inline std::size_t NextSign16(const char16_t* data, std::size_t i, std::size_t size) {
    return sse2::NextSign16(data, i, size);
}
inline std::size_t Find16(const char16_t* data, std::size_t i, std::size_t size, char16_t unit) {
    return sse2::Find16(data, i, size, unit);
}
inline std::size_t NextSurrogate16(const char16_t* data, std::size_t i, std::size_t size) {
    return sse2::NextSurrogate16(data, i, size);
}
template <typename Unit>
std::size_t CopyToSign(const Unit* data, std::size_t size, Unit* out, std::size_t room) {
    return sse2::CopyToSign(data, size, out, room);
}

#elif defined(SC_VECTORS_CHOSEN)

// Whether this processor has SSE2, asked once.
bool UsesVectors();
// The vector loops, compiled for SSE2 in byte_scan.cpp: call only when UsesVectors().
std::size_t NextSignVector(const char* data, std::size_t i, std::size_t size);
std::size_t NextNonAsciiVector(const char* data, std::size_t i, std::size_t size);
std::size_t NextSign16Vector(const char16_t* data, std::size_t i, std::size_t size);
std::size_t Find16Vector(const char16_t* data, std::size_t i, std::size_t size, char16_t unit);
std::size_t NextSurrogate16Vector(const char16_t* data, std::size_t i, std::size_t size);
std::size_t CopyToSignVector(const char* data, std::size_t size, char* out, std::size_t room);
std::size_t CopyToSignVector(const char16_t* data, std::size_t size, char16_t* out, std::size_t room);
bool IsWellFormedUtf8Vector(const char* data, std::size_t size);

inline std::size_t NextSign(const char* data, std::size_t i, std::size_t size) {
    return UsesVectors() ? NextSignVector(data, i, size) : NextSignPortable(data, i, size);
}
inline std::size_t NextNonAscii(const char* data, std::size_t i, std::size_t size) {
    return UsesVectors() ? NextNonAsciiVector(data, i, size) : NextNonAsciiPortable(data, i, size);
}
inline std::size_t NextSign16(const char16_t* data, std::size_t i, std::size_t size) {
    return UsesVectors() ? NextSign16Vector(data, i, size) : NextSign16Portable(data, i, size);
}
inline std::size_t Find16(const char16_t* data, std::size_t i, std::size_t size, char16_t unit) {
    return UsesVectors() ? Find16Vector(data, i, size, unit) : Find16Portable(data, i, size, unit);
}
inline std::size_t NextSurrogate16(const char16_t* data, std::size_t i, std::size_t size) {
    return UsesVectors() ? NextSurrogate16Vector(data, i, size) : NextSurrogate16Portable(data, i, size);
}
template <typename Unit>
std::size_t CopyToSign(const Unit* data, std::size_t size, Unit* out, std::size_t room) {
    return UsesVectors() ? CopyToSignVector(data, size, out, room) : CopyToSignPortable(data, size, out, room);
}

#else

inline bool UsesVectors() { return false; }
inline std::size_t NextSign(const char* data, std::size_t i, std::size_t size) { return NextSignPortable(data, i, size); }
inline std::size_t NextNonAscii(const char* data, std::size_t i, std::size_t size) {
    return NextNonAsciiPortable(data, i, size);
}
inline std::size_t NextSign16(const char16_t* data, std::size_t i, std::size_t size) {
    return NextSign16Portable(data, i, size);
}
inline std::size_t Find16(const char16_t* data, std::size_t i, std::size_t size, char16_t unit) {
    return Find16Portable(data, i, size, unit);
}
inline std::size_t NextSurrogate16(const char16_t* data, std::size_t i, std::size_t size) {
    return NextSurrogate16Portable(data, i, size);
}
template <typename Unit>
std::size_t CopyToSign(const Unit* data, std::size_t size, Unit* out, std::size_t room) {
    return CopyToSignPortable(data, size, out, room);
}

#endif

}  // namespace byte_scan

}  // namespace seedcraft
