// The byte scans that the expander and the UTF-8 check skip ordinary text
// with: the vector and the portable way against a literal table, then both
// against a byte-by-byte reading at every start and length of mixed texts.
#include "platform/common/byte_scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

using namespace seedcraft;

namespace {

struct Case {
    const char* what;
    std::string text;
    std::size_t from;
    std::size_t sign;
    std::size_t nonAscii;
};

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
            if (random() % rate == 0) c = rare[random() % rare.size()];
        }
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
#if defined(__SSE2__)
    EXPECT_TRUE(byte_scan::UsesVectors()) << "this build has SSE2: the vector way must be the one in use";
#endif
}

}  // namespace
