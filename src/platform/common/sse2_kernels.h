// The vector loops of the text scans, sixteen bytes at a time with SSE2.
// Every x86-64 processor has SSE2, so there they are inlined where they are
// used; a 32-bit build may run on one without it, and calls them only after
// asking the processor (byte_scan.cpp). Each gives exactly what the plain
// loop beside it in byte_scan.h or utf8.cpp gives.
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#define SC_SSE2 __attribute__((target("sse2")))

namespace seedcraft::byte_scan::sse2 {

// "$" and "%" (0x24, 0x25) differ only in their lowest bit: with that bit
// set both become 0x25, so one comparison finds either.
SC_SSE2 inline unsigned SignBits(__m128i v) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x25))));
}
// Two bits per unit: both set where the unit is one of the signs.
SC_SSE2 inline unsigned SignBits16(__m128i v) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(1)), _mm_set1_epi16(0x25))));
}

SC_SSE2 inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// The signs among the 64 units at `data`, one bit per unit in the order of
// the text. A loop that takes them one by one from here finds each sign
// without a load: the signs it meets need not wait for one another.
SC_SSE2 inline std::uint64_t SignsOf64Units(const char* data) {
    return std::uint64_t{SignBits(Load(data))} | std::uint64_t{SignBits(Load(data + 16))} << 16 |
           std::uint64_t{SignBits(Load(data + 32))} << 32 | std::uint64_t{SignBits(Load(data + 48))} << 48;
}
SC_SSE2 inline std::uint64_t SignsOf64Units(const char16_t* data) {
    std::uint64_t signs = 0;
    for (int half = 0; half < 4; ++half) {
        // Sixteen units as sixteen bytes, all ones where a unit is a sign.
        const __m128i a = _mm_or_si128(Load(data + 16 * half), _mm_set1_epi16(1));
        const __m128i b = _mm_or_si128(Load(data + 16 * half + 8), _mm_set1_epi16(1));
        const __m128i sign = _mm_set1_epi16(0x25);
        const __m128i both = _mm_packs_epi16(_mm_cmpeq_epi16(a, sign), _mm_cmpeq_epi16(b, sign));
        signs |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(both))} << (16 * half);
    }
    return signs;
}

SC_SSE2 inline std::size_t NextSign(const char* data, std::size_t i, std::size_t size) {
    for (; i + 16 <= size; i += 16) {
        if (const unsigned found = SignBits(Load(data + i)); found != 0) return i + std::countr_zero(found);
    }
    while (i < size && (static_cast<unsigned char>(data[i]) | 1u) != 0x25u) ++i;
    return i;
}

SC_SSE2 inline std::size_t NextNonAscii(const char* data, std::size_t i, std::size_t size) {
    for (; i + 16 <= size; i += 16) {
        if (const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(Load(data + i))); high != 0) {
            return i + std::countr_zero(high);
        }
    }
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80u) ++i;
    return i;
}

SC_SSE2 inline std::size_t NextSign16(const char16_t* data, std::size_t i, std::size_t size) {
    for (; i + 8 <= size; i += 8) {
        if (const unsigned found = SignBits16(Load(data + i)); found != 0) return i + std::countr_zero(found) / 2;
    }
    while (i < size && (data[i] | 1u) != 0x25u) ++i;
    return i;
}

SC_SSE2 inline std::size_t Find16(const char16_t* data, std::size_t i, std::size_t size, char16_t unit) {
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    for (; i + 8 <= size; i += 8) {
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(Load(data + i), wanted)));
        if (found != 0) return i + std::countr_zero(found) / 2;
    }
    while (i < size && data[i] != unit) ++i;
    return i;
}

// The first unit from `i` on that is half of a surrogate pair; `size` when none.
SC_SSE2 inline std::size_t NextSurrogate16(const char16_t* data, std::size_t i, std::size_t size) {
    const __m128i top = _mm_set1_epi16(static_cast<short>(0xF800)), surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    for (; i + 8 <= size; i += 8) {
        const __m128i v = _mm_and_si128(Load(data + i), top);
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, surrogate)));
        if (found != 0) return i + std::countr_zero(found) / 2;
    }
    while (i < size && (data[i] & 0xF800u) != 0xD800u) ++i;
    return i;
}

// The first `byte` among the next sixteen of `data` (which has that many);
// null when there is none there.
SC_SSE2 inline const char* FindByteNear(const char* data, char byte) {
    const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(data), _mm_set1_epi8(byte))));
    return found != 0 ? data + std::countr_zero(found) : nullptr;
}

// Copies `data` into `out` up to its first sign, its end or `room` units,
// whichever comes first, in one pass: each block is stored as it is looked
// at, so a run between two variables is read once. Stores stay within
// `room`. Returns the units copied.
template <typename Unit>
SC_SSE2 inline std::size_t CopyToSign(const Unit* data, std::size_t size, Unit* out, std::size_t room) {
    constexpr std::size_t kBlock = 16 / sizeof(Unit);
    const std::size_t limit = size < room ? size : room;
    std::size_t i = 0;
    for (; i + kBlock <= limit; i += kBlock) {
        const __m128i v = Load(data + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        const unsigned found = sizeof(Unit) == 1 ? SignBits(v) : SignBits16(v);
        if (found != 0) return i + std::countr_zero(found) / sizeof(Unit);
    }
    for (; i < limit; ++i) {
        if ((static_cast<std::make_unsigned_t<Unit>>(data[i]) | 1u) == 0x25u) break;
        out[i] = data[i];
    }
    return i;
}

// Well-formed UTF-8 (RFC 3629), sixteen bytes at a time. Each byte must be
// a continuation byte exactly when one of the three before it starts a
// sequence that reaches it; C0, C1 and F5 to FF are never allowed; and the
// byte after E0, ED, F0 and F4 has a narrower range (no overlongs, no
// surrogates, nothing above U+10FFFF). A block of ASCII after a complete
// character costs one test.
class Utf8Blocks {
public:
    SC_SSE2 Utf8Blocks() : previous_(_mm_setzero_si128()), errors_(_mm_setzero_si128()) {}

    // `v` follows the block given before (or the start of the text).
    SC_SSE2 void Check(__m128i v) {
        // The block as seen one, two and three bytes back.
        const __m128i back1 = _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(previous_, 15));
        const __m128i back2 = _mm_or_si128(_mm_slli_si128(v, 2), _mm_srli_si128(previous_, 14));
        const __m128i back3 = _mm_or_si128(_mm_slli_si128(v, 3), _mm_srli_si128(previous_, 13));
        // Nonzero where a lead one, two or three bytes back reaches this byte.
        const __m128i reached = _mm_or_si128(_mm_or_si128(_mm_subs_epu8(back1, Byte(0xBF)), _mm_subs_epu8(back2, Byte(0xDF))),
                                             _mm_subs_epu8(back3, Byte(0xEF)));
        const __m128i unreached = _mm_cmpeq_epi8(reached, _mm_setzero_si128());
        // 0x80 to 0xBF are the signed bytes below -64.
        const __m128i continuation = _mm_cmplt_epi8(v, Byte(0xC0));
        Flag(_mm_cmpeq_epi8(unreached, continuation));
        // C0 and C1, and F5 to FF.
        Flag(_mm_cmpeq_epi8(_mm_and_si128(v, Byte(0xFE)), Byte(0xC0)));
        Flag(_mm_subs_epu8(v, Byte(0xF4)));
        // The narrower second bytes; one that is no continuation at all is caught above.
        const __m128i belowA0 = _mm_cmplt_epi8(v, Byte(0xA0));
        const __m128i below90 = _mm_cmplt_epi8(v, Byte(0x90));
        Flag(_mm_and_si128(_mm_cmpeq_epi8(back1, Byte(0xE0)), belowA0));
        Flag(_mm_andnot_si128(belowA0, _mm_cmpeq_epi8(back1, Byte(0xED))));
        Flag(_mm_and_si128(_mm_cmpeq_epi8(back1, Byte(0xF0)), below90));
        Flag(_mm_andnot_si128(below90, _mm_cmpeq_epi8(back1, Byte(0xF4))));
        previous_ = v;
    }
    SC_SSE2 void Skip(__m128i v) { previous_ = v; }
    SC_SSE2 bool Failed() const {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(errors_, _mm_setzero_si128())) != 0xFFFF;
    }

private:
    SC_SSE2 static __m128i Byte(int value) { return _mm_set1_epi8(static_cast<char>(value)); }
    SC_SSE2 void Flag(__m128i bad) { errors_ = _mm_or_si128(errors_, bad); }

    __m128i previous_;
    __m128i errors_;
};

SC_SSE2 inline bool IsWellFormedUtf8(const char* data, std::size_t size) {
    Utf8Blocks blocks;
    // The block before ended inside a character.
    bool open = false;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = Load(data + i);
        if (!open && _mm_movemask_epi8(v) == 0) {
            blocks.Skip(v);
            continue;
        }
        blocks.Check(v);
        const unsigned char* last = reinterpret_cast<const unsigned char*>(data + i + 13);
        open = last[2] >= 0xC0 || last[1] >= 0xE0 || last[0] >= 0xF0;
    }
    // The tail padded with zero bytes, which no character may still want:
    // a character open at the very end is caught by the padding after it.
    if (i < size || open) {
        alignas(16) char tail[16] = {};
        std::memcpy(tail, data + i, size - i);
        blocks.Check(_mm_load_si128(reinterpret_cast<const __m128i*>(tail)));
    }
    return !blocks.Failed();
}

}  // namespace seedcraft::byte_scan::sse2

#endif
