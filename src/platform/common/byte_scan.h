// Finding the bytes that need attention in runs of ordinary ones, sixteen
// bytes at a time where the processor has SSE2 (every x86-64), a word at a
// time elsewhere. Both ways give the same answer; the portable one stays
// callable so that they can be compared. Inline: the callers ask about runs
// of a few bytes, where a call would cost more than the scan.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

#ifdef __SSE2__
// The compiler's own vector types and the one SSE2 instruction they do not
// spell (PMOVMSKB), so no intrinsics header is needed.
typedef char Vector16 __attribute__((vector_size(16)));
typedef short Units8 __attribute__((vector_size(16)));
typedef short UnalignedUnits8 __attribute__((vector_size(16), aligned(1), may_alias));
typedef char Unaligned16 __attribute__((vector_size(16), aligned(1), may_alias));

// One bit per byte: its top bit.
inline unsigned TopBits(Vector16 v) { return static_cast<unsigned>(__builtin_ia32_pmovmskb128(v)); }
inline Vector16 Load(const char* data) { return *reinterpret_cast<const Unaligned16*>(data); }
inline Units8 Load(const char16_t* data) { return *reinterpret_cast<const UnalignedUnits8*>(data); }
// One bit per unit of a comparison's result (two bits per unit in the byte mask).
inline unsigned UnitBits(Units8 v) { return TopBits(reinterpret_cast<Vector16>(v)) & 0x5555u; }
#endif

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

#ifdef __SSE2__

inline std::size_t NextSign16(const char16_t* data, std::size_t i, std::size_t size) {
    const detail::Units8 ones = {1, 1, 1, 1, 1, 1, 1, 1};
    const detail::Units8 sign = {0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25};
    for (; i + 8 <= size; i += 8) {
        const detail::Units8 equal = reinterpret_cast<detail::Units8>((detail::Load(data + i) | ones) == sign);
        if (const unsigned found = detail::UnitBits(equal); found != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(found)) / 2;
        }
    }
    return NextSign16Portable(data, i, size);
}

inline std::size_t Find16(const char16_t* data, std::size_t i, std::size_t size, char16_t unit) {
    const short u = static_cast<short>(unit);
    const detail::Units8 wanted = {u, u, u, u, u, u, u, u};
    for (; i + 8 <= size; i += 8) {
        const detail::Units8 equal = reinterpret_cast<detail::Units8>(detail::Load(data + i) == wanted);
        if (const unsigned found = detail::UnitBits(equal); found != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(found)) / 2;
        }
    }
    return Find16Portable(data, i, size, unit);
}

inline std::size_t NextSign(const char* data, std::size_t i, std::size_t size) {
    const detail::Vector16 ones = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const detail::Vector16 sign = {0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25, 0x25};
    for (; i + 16 <= size; i += 16) {
        const detail::Vector16 equal = reinterpret_cast<detail::Vector16>((detail::Load(data + i) | ones) == sign);
        if (const unsigned found = detail::TopBits(equal); found != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(found));
        }
    }
    while (i < size && !detail::IsSign(data[i])) ++i;
    return i;
}

inline std::size_t NextNonAscii(const char* data, std::size_t i, std::size_t size) {
    for (; i + 16 <= size; i += 16) {
        if (const unsigned high = detail::TopBits(detail::Load(data + i)); high != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(high));
        }
    }
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80u) ++i;
    return i;
}

inline bool UsesVectors() { return true; }

#else

inline std::size_t NextSign16(const char16_t* data, std::size_t i, std::size_t size) {
    return NextSign16Portable(data, i, size);
}
inline std::size_t Find16(const char16_t* data, std::size_t i, std::size_t size, char16_t unit) {
    return Find16Portable(data, i, size, unit);
}
inline std::size_t NextSign(const char* data, std::size_t i, std::size_t size) { return NextSignPortable(data, i, size); }
inline std::size_t NextNonAscii(const char* data, std::size_t i, std::size_t size) {
    return NextNonAsciiPortable(data, i, size);
}
inline bool UsesVectors() { return false; }

#endif

}  // namespace byte_scan

}  // namespace seedcraft
