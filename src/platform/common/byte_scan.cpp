// The 32-bit build's vector loops, compiled for SSE2 and called only on a
// processor that has it.
#include "platform/common/byte_scan.h"

#if defined(SC_VECTORS_CHOSEN)

#include "platform/common/sse2_kernels.h"

namespace seedcraft::byte_scan {

bool UsesVectors() {
    // The static is filled by the first call, with thread-safe initialisation, and later calls
    // just read it.
    static const bool has = [] {
        // Must come before the query below, since a static initialiser may get here before the
        // runtime has filled the processor data.
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
}

// The result counts from `data`, not from `i`: a sign at 7 searched from 3 gives 7, and none gives
// `size`.
SC_SSE2 std::size_t NextSignVector(const char* data, std::size_t i, std::size_t size) {
    return sse2::NextSign(data, i, size);
}
SC_SSE2 std::size_t NextNonAsciiVector(const char* data, std::size_t i, std::size_t size) {
    return sse2::NextNonAscii(data, i, size);
}
SC_SSE2 std::size_t NextSign16Vector(const char16_t* data, std::size_t i, std::size_t size) {
    return sse2::NextSign16(data, i, size);
}
SC_SSE2 std::size_t Find16Vector(const char16_t* data, std::size_t i, std::size_t size, char16_t unit) {
    return sse2::Find16(data, i, size, unit);
}
SC_SSE2 std::size_t NextSurrogate16Vector(const char16_t* data, std::size_t i, std::size_t size) {
    return sse2::NextSurrogate16(data, i, size);
}
// Whole blocks are stored before the sign is located, so `out` may change beyond the returned
// count: "ab%" opening a 16-byte block returns 2 with 16 written.
SC_SSE2 std::size_t CopyToSignVector(const char* data, std::size_t size, char* out, std::size_t room) {
    return sse2::CopyToSign(data, size, out, room);
}
SC_SSE2 std::size_t CopyToSignVector(const char16_t* data, std::size_t size, char16_t* out, std::size_t room) {
    return sse2::CopyToSign(data, size, out, room);
}
// Empty text passes; a sequence cut off at the end fails.
SC_SSE2 bool IsWellFormedUtf8Vector(const char* data, std::size_t size) { return sse2::IsWellFormedUtf8(data, size); }

}  // namespace seedcraft::byte_scan

#endif
