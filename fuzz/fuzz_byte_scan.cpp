// Any bytes through the byte scans, the vector way against the portable way
// and a byte-by-byte reading from every start, and through the streaming
// UTF-8 check, whole and in two pieces, against the whole-text check: one
// walk (which skips ASCII with the vector scan), so the pieces test the carry
// of a sequence cut between them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "creation/utf8_checker.h"
#include "platform/platform.h"
#include "platform/common/byte_scan.h"

using namespace seedcraft;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    for (std::size_t from = 0; from <= size; ++from) {
        std::size_t sign = from;
        while (sign < size && text[sign] != '$' && text[sign] != '%') ++sign;
        std::size_t nonAscii = from;
        while (nonAscii < size && data[nonAscii] < 0x80) ++nonAscii;
        Require(byte_scan::NextSign(text, from, size) == sign);
        Require(byte_scan::NextSignPortable(text, from, size) == sign);
        Require(byte_scan::NextNonAscii(text, from, size) == nonAscii);
        Require(byte_scan::NextNonAsciiPortable(text, from, size) == nonAscii);
    }

    const std::string_view bytes(text, size);
    const bool expected = platform::IsWellFormedUtf8(bytes);
    Utf8Checker whole;
    Require((whole.Feed(bytes) && whole.Finish()) == expected);
    // In two pieces, cut where the first byte says.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    Utf8Checker pieces;
    const bool first = pieces.Feed(bytes.substr(0, cut));
    const bool second = pieces.Feed(bytes.substr(cut));
    Require((first && second && pieces.Finish()) == expected);
    return 0;
}
