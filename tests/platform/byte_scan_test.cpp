// The byte scans that the expander and the UTF-8 check skip ordinary text
// with: the vector and the portable way against a literal table, then both
// against a byte-by-byte reading at every start and length of mixed texts.
#include "platform/common/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

#include "platform/common/utf8.h"
#include "platform/platform.h"

using namespace seedcraft;

namespace {

// Both expected values are offsets from the beginning of the text, not from `from`, and a scan
// that finds nothing is expected to give the text's size. In "after the start" the search begins
// at 1, passes thirty letters and gives 31 for the "%", while the missing non-ASCII byte gives 32,
// the size.
struct Case {
    const char* what;
    std::string text;
    std::size_t from;
    std::size_t sign;
    std::size_t nonAscii;
};

// Run lengths of 15, 16, 17, 33 and 40 put the hit just before, just after and well past multiples
// of sixteen. The neighbours row holds the codes next to the two signs (0x23, 0x26, 0x27) and
// codes one bit away from them (0x05, 0x35, 0x64, 0x65), so a comparison that drops a bit stops
// too early there.
const Case kCases[] = {
    {"empty", "", 0, 0, 0},
    {"nothing to find", std::string(40, 'x'), 0, 40, 40},
    {"first byte", "$" + std::string(40, 'x'), 0, 0, 41},
    {"last byte of a block", std::string(15, 'x') + "%\xC3\xA9", 0, 15, 16},
    {"first byte of the second block", std::string(16, 'x') + "$\xE2\x82\xAC", 0, 16, 17},
    {"the tail after the blocks", std::string(33, 'x') + "%" + "\xF0", 0, 33, 34},
    {"the start counts", "$$" + std::string(30, 'x') + "$", 1, 1, 33},
    {"after the start", "$" + std::string(30, 'x') + "%", 1, 31, 32},
    {"start at the end", "$x", 2, 2, 2},
    // 0xA4 and 0xA5 are "$" and "%" with the top bit set: not signs.
    {"high twins of the signs", "\xA4\xA5" + std::string(20, 'x') + "%", 0, 22, 0},
    {"neighbours of the signs", "#&\x27 \x05\x35\x64\x65" + std::string(20, 'x'), 0, 28, 28},
    {"0x7F is ASCII, 0x80 is not", std::string(17, '\x7F') + "\x80", 0, 18, 17},
};

// The third argument is the end offset of the text, not a count from the start, so a start equal
// to it is an empty range and must come back unchanged.
TEST(ByteScan, FindsWhatTheTableSays) {
    for (const Case& c : kCases) {
        const char* data = c.text.data();
        const std::size_t size = c.text.size();
        EXPECT_EQ(byte_scan::NextSign(data, c.from, size), c.sign) << c.what;
        EXPECT_EQ(byte_scan::NextSignPortable(data, c.from, size), c.sign) << c.what;
        EXPECT_EQ(byte_scan::NextNonAscii(data, c.from, size), c.nonAscii) << c.what;
        EXPECT_EQ(byte_scan::NextNonAsciiPortable(data, c.from, size), c.nonAscii) << c.what;
    }
}

std::size_t SignByByte(const std::string& text, std::size_t i, std::size_t size) {
    while (i < size && text[i] != '$' && text[i] != '%') ++i;
    return i;
}

// The cast matters where plain char is signed: 0x80 and above would then be negative, compare
// below 0x80, and the walk would run past them.
std::size_t NonAsciiByByte(const std::string& text, std::size_t i, std::size_t size) {
    while (i < size && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

TEST(ByteScan, BothWaysAgreeWithAByteByByteReading) {
    // Mostly letters, with signs, their high twins and other bytes above 0x7F
    // sprinkled at rates from rare to dense.
    std::mt19937 random(20261217);
    const std::string rare = "$%\xA4\xA5\x80\xFF\xC3";
    for (const int rate : {2, 5, 17, 40, 200}) {
        std::string text(300, 'a');
        for (char& c : text) {
            // Each byte is replaced with a chance of one in `rate`: about 150 of the 300 at rate
            // 2, but only one or two at rate 200, which leaves long clean runs.
            if (random() % rate == 0) c = rare[random() % rare.size()];
        }
        // Sizes go up by one to 8, then in growing steps (10, 12, 14, 16, 19). The text goes on
        // behind `size`, so a scan that reports a hit beyond its end disagrees with the reference.
        for (std::size_t size = 0; size <= text.size(); size += 1 + size / 8) {
            for (std::size_t from = 0; from <= size; ++from) {
                const std::size_t sign = SignByByte(text, from, size);
                const std::size_t nonAscii = NonAsciiByByte(text, from, size);
                ASSERT_EQ(byte_scan::NextSign(text.data(), from, size), sign) << rate << " " << size << " " << from;
                ASSERT_EQ(byte_scan::NextSignPortable(text.data(), from, size), sign) << rate << " " << size;
                ASSERT_EQ(byte_scan::NextNonAscii(text.data(), from, size), nonAscii) << rate << " " << size;
                ASSERT_EQ(byte_scan::NextNonAsciiPortable(text.data(), from, size), nonAscii) << rate << " " << size;
            }
        }
    }
#if defined(__x86_64__)
    // The comparisons above would also pass if the portable way stood behind both names, so the
    // choice itself has to be checked.
    EXPECT_TRUE(byte_scan::UsesVectors()) << "every x86-64 processor has SSE2: the vector way must be the one in use";
#endif
}

// The scans over UTF-16 units and the copy up to a sign, against a unit by
// unit reading, at every start, length and room.
TEST(ByteScan, UnitsAndCopiesAgreeWithAUnitByUnitReading) {
    std::mt19937 random(20270104);
    // Units such as 0x2425, 0x2524 and 0x0125 carry a sign's value in one of their bytes without
    // being a sign, so a comparison by bytes would stop at them. The two surrogates are drawn
    // independently and therefore turn up unpaired as well.
    const std::u16string rare = u"$%\x2425\x2524\xA5\x0125\xD83D\xDE00";
    const std::string rareBytes = "$%\xA4\xA5\x80\xC3";
    for (const int rate : {2, 7, 40}) {
        std::u16string units(100, u'a');
        for (char16_t& c : units) {
            if (random() % rate == 0) c = rare[random() % rare.size()];
        }
        std::string bytes(100, 'a');
        for (char& c : bytes) {
            if (random() % rate == 0) c = rareBytes[random() % rareBytes.size()];
        }
        for (std::size_t size = 0; size <= units.size(); ++size) {
            for (std::size_t from = 0; from <= size; ++from) {
                // The two references differ because the search for one unit must pass over the
                // other sign: in "a$%" the first sign is at 1 and the percent at 2.
                std::size_t sign = from, percent = from;
                while (sign < size && units[sign] != u'$' && units[sign] != u'%') ++sign;
                while (percent < size && units[percent] != u'%') ++percent;
                ASSERT_EQ(byte_scan::NextSign16(units.data(), from, size), sign) << rate << " " << size << " " << from;
                ASSERT_EQ(byte_scan::NextSign16Portable(units.data(), from, size), sign);
                ASSERT_EQ(byte_scan::Find16(units.data(), from, size, u'%'), percent);
                ASSERT_EQ(byte_scan::Find16Portable(units.data(), from, size, u'%'), percent);
                // Any unit from 0xD800 to 0xDFFF counts, high or low, paired or not.
                std::size_t surrogate = from;
                while (surrogate < size && (units[surrogate] < 0xD800 || units[surrogate] > 0xDFFF)) ++surrogate;
                ASSERT_EQ(byte_scan::NextSurrogate16(units.data(), from, size), surrogate);
                ASSERT_EQ(byte_scan::NextSurrogate16Portable(units.data(), from, size), surrogate);
            }
            // Going beyond `size` lets each of the three limits decide in turn: the sign, the end
            // of the text and the room.
            for (std::size_t room = 0; room <= size + 17; room += 1 + room / 4) {
                // Stores past the room would land on the guard units.
                std::u16string out(room + 16, u'#');
                std::string outBytes(room + 16, '#');
                // The result is the number of bytes before the stop, and the sign itself is not
                // counted. With a sign at 10, a size of 30 and a room of 6 it is 6; with a room of
                // 20 it is 10.
                const std::size_t expected = std::min({SignByByte(bytes, 0, size), size, room});
                std::size_t expectedUnits = 0;
                while (expectedUnits < std::min(size, room) && units[expectedUnits] != u'$' && units[expectedUnits] != u'%') {
                    ++expectedUnits;
                }
                ASSERT_EQ(byte_scan::CopyToSign(bytes.data(), size, outBytes.data(), room), expected) << size << " " << room;
                ASSERT_EQ(outBytes.substr(0, expected), bytes.substr(0, expected));
                // Only the copied part and the guard are compared. What lies between `expected`
                // and `room` may hold anything, so a copy may store whole blocks past the sign as
                // long as it stays within the room.
                ASSERT_EQ(outBytes.substr(room), std::string(16, '#')) << "stored past the room";
                ASSERT_EQ(byte_scan::CopyToSignPortable(bytes.data(), size, outBytes.data(), room), expected);
                ASSERT_EQ(byte_scan::CopyToSign(units.data(), size, out.data(), room), expectedUnits) << size << " " << room;
                ASSERT_EQ(out.substr(0, expectedUnits), units.substr(0, expectedUnits));
                ASSERT_EQ(out.substr(room), std::u16string(16, u'#')) << "stored past the room";
                ASSERT_EQ(byte_scan::CopyToSignPortable(units.data(), size, out.data(), room), expectedUnits);
            }
        }
    }
}

#if defined(SC_VECTORS_INLINE)
// The signs of 64 units at once, a bit per unit, at every offset of texts
// of bytes and of units that hold the signs' twins (a high byte of 0x25,
// the top bit set).
TEST(ByteScan, WindowsOfSignsAgreeWithAUnitByUnitReading) {
    std::mt19937 random(20270106);
    const std::u16string rare = u"$%\x2425\x2524\x2500\x0125\xA5\xD83D";
    const std::string rareBytes = "$%\xA4\xA5\x80\x25";
    for (const int rate : {2, 9, 70}) {
        std::u16string units(200, u'a');
        std::string bytes(200, 'a');
        for (char16_t& c : units) {
            if (random() % rate == 0) c = rare[random() % rare.size()];
        }
        for (char& c : bytes) {
            if (random() % rate == 0) c = rareBytes[random() % rareBytes.size()];
        }
        // The last window starts at 136 and ends exactly at the 200th unit, so no window reads
        // past either text.
        for (std::size_t at = 0; at + 64 <= units.size(); ++at) {
            std::uint64_t expected = 0, expectedBytes = 0;
            for (std::size_t k = 0; k < 64; ++k) {
                // Bit k stands for the unit at `at + k`, so signs at the window's first and fourth
                // places give 9. The one must be 64 bits wide, since k goes up to 63.
                if (units[at + k] == u'$' || units[at + k] == u'%') expected |= std::uint64_t{1} << k;
                if (bytes[at + k] == '$' || bytes[at + k] == '%') expectedBytes |= std::uint64_t{1} << k;
            }
            ASSERT_EQ(byte_scan::sse2::SignsOf64Units(units.data() + at), expected) << rate << " " << at;
            ASSERT_EQ(byte_scan::sse2::SignsOf64Units(bytes.data() + at), expectedBytes) << rate << " " << at;
        }
    }
}
#endif

// The UTF-8 check in use against the plain walk and the strict decoder, on
// texts built from pieces of characters, whole and broken, at every length.
TEST(ByteScan, Utf8CheckAgreesWithThePlainWalk) {
    // The whole pieces sit at the edges of the valid ranges, and the broken ones are stray, cut
    // off, overlong, surrogate or too large. Joining can mend a piece, as "\xC2" before "\x80"
    // makes a character, so the answer has to be worked out for each text.
    const std::string pieces[] = {"a", "\x7F", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
                                  "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\x80", "\xBF", "\xC0", "\xC1", "\xC2", "\xE0",
                                  "\xE0\x9F", "\xED\xA0", "\xF0\x8F", "\xF4\x90", "\xF5", "\xFF", "\xE2\x82",
                                  std::string(20, 'z')};
    std::mt19937 random(20270105);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        const bool plain = platform::utf8::IsWellFormedPlain(text);
        ASSERT_EQ(platform::IsWellFormedUtf8(text), plain) << round;
        // Only whether a length comes back is compared, not the length itself.
        ASSERT_EQ(platform::utf8::StrictDecodedLength(text).has_value(), plain) << round;
    }
}

}  // namespace
