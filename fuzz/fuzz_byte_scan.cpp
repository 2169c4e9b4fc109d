// Any bytes through the byte scans, the vector way against the portable way
// and a byte-by-byte reading from every start, the same bytes as UTF-16
// units through the unit scans, the signs of 64 bytes or units at once, the
// copy up to a sign into every room, and the UTF-8 check in use (the vector
// way on x86) against the plain walk and the strict decoder; then through
// the streaming UTF-8 check, whole and in two pieces, against the whole-text
// check, so the pieces test the carry of a sequence cut between them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <cstring>
#include <string>

#include "creation/utf8_checker.h"
#include "platform/platform.h"
#include "platform/common/byte_scan.h"
#include "platform/common/utf8.h"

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

    // The same bytes as units.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const std::size_t count = units.size();
    for (std::size_t from = 0; from <= count; ++from) {
        std::size_t sign = from, percent = from;
        while (sign < count && units[sign] != u'$' && units[sign] != u'%') ++sign;
        while (percent < count && units[percent] != u'%') ++percent;
        Require(byte_scan::NextSign16(units.data(), from, count) == sign);
        Require(byte_scan::NextSign16Portable(units.data(), from, count) == sign);
        Require(byte_scan::Find16(units.data(), from, count, u'%') == percent);
        Require(byte_scan::Find16Portable(units.data(), from, count, u'%') == percent);
        std::size_t surrogate = from;
        while (surrogate < count && (units[surrogate] < 0xD800 || units[surrogate] > 0xDFFF)) ++surrogate;
        Require(byte_scan::NextSurrogate16(units.data(), from, count) == surrogate);
        Require(byte_scan::NextSurrogate16Portable(units.data(), from, count) == surrogate);
    }
#if defined(SC_VECTORS_INLINE)
    // The signs of 64 units at once, a bit per unit.
    for (std::size_t at = 0; at + 64 <= size; ++at) {
        std::uint64_t expected = 0;
        for (std::size_t k = 0; k < 64; ++k) {
            if (text[at + k] == '$' || text[at + k] == '%') expected |= std::uint64_t{1} << k;
        }
        Require(byte_scan::sse2::SignsOf64Units(text + at) == expected);
    }
    for (std::size_t at = 0; at + 64 <= count; ++at) {
        std::uint64_t expected = 0;
        for (std::size_t k = 0; k < 64; ++k) {
            if (units[at + k] == u'$' || units[at + k] == u'%') expected |= std::uint64_t{1} << k;
        }
        Require(byte_scan::sse2::SignsOf64Units(units.data() + at) == expected);
    }
#endif
    // Copies up to a sign into a room the first byte chooses, guarded after it.
    const std::size_t room = size == 0 ? 0 : data[0] % (size + 2);
    std::string out(room + 16, '#');
    std::size_t copied = 0;
    while (copied < size && copied < room && text[copied] != '$' && text[copied] != '%') ++copied;
    Require(byte_scan::CopyToSign(text, size, out.data(), room) == copied);
    Require(out.compare(0, copied, text, copied) == 0 && out.compare(room, 16, std::string(16, '#')) == 0);
    Require(byte_scan::CopyToSignPortable(text, size, out.data(), room) == copied);
    std::u16string outUnits(room + 16, u'#');
    std::size_t copiedUnits = 0;
    while (copiedUnits < count && copiedUnits < room && units[copiedUnits] != u'$' && units[copiedUnits] != u'%') {
        ++copiedUnits;
    }
    Require(byte_scan::CopyToSign(units.data(), count, outUnits.data(), room) == copiedUnits);
    Require(outUnits.compare(0, copiedUnits, units, 0, copiedUnits) == 0);
    Require(outUnits.compare(room, 16, std::u16string(16, u'#')) == 0);

    const std::string_view bytes(text, size);
    const bool expected = platform::utf8::IsWellFormedPlain(bytes);
    Require(platform::IsWellFormedUtf8(bytes) == expected);
    Require(platform::utf8::StrictDecodedLength(bytes).has_value() == expected);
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
