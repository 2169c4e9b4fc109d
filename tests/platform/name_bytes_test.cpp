// Natively a name on disk is bytes, not always UTF-8: every name the file
// system holds must come back from its text form byte for byte, so that a
// template named in Latin-1 lists, copies and is created under its own name.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

using namespace seedcraft;

namespace {

std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", c);
        out += two;
    }
    return out;
}

TEST(NameBytes, HoldsEveryByteOutsideUtf8AsOneUnitAndGivesItBack) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"plain", "Notes.txt", u"Notes.txt"},
        {"well-formed", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"Caf\xE9 \x20AC \xD83D\xDE00"},
        {"Latin-1", "Caf\xE9 $YYYY.md", u"Caf\xEFE9 $YYYY.md"},
        {"0xFF", "\xFF", u"\xEFFF"},
        {"lone continuation", "a\x80z", u"a\xEF80z"},
        {"cut at the end", "x\xE2\x82", u"x\xEFE2\xEF82"},
        {"cut by a letter", "\xE2\x82z", u"\xEFE2\xEF82z"},
        {"overlong slash", "\xC0\xAF", u"\xEFC0\xEFAF"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\xEFE0\xEF80\xEFAF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xEFED\xEFA0\xEF80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\xEFF4\xEF90\xEF80\xEF80"},
        // A held unit spelt in UTF-8 is held byte by byte, or it would come
        // back as the one byte it stands for.
        {"U+EFE9 spelt out", "\xEE\xBF\xA9", u"\xEFEE\xEFBF\xEFA9"},
        {"U+EF80 spelt out", "\xEE\xBE\x80", u"\xEFEE\xEFBE\xEF80"},
        // Its neighbours are ordinary characters.
        {"U+EF7F", "\xEE\xBD\xBF", u"\xEF7F"},
        {"U+F000", "\xEF\x80\x80", u"\xF000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::NameBytesToWide(c.bytes), c.text) << c.what;
        EXPECT_EQ(Hex(platform::WideToNameBytes(c.text)), Hex(c.bytes)) << c.what;
        // The host's ANSI strings are these bytes too.
        EXPECT_EQ(platform::AnsiToWide(c.bytes.c_str()), c.text) << c.what;
    }
}

TEST(NameBytes, TextThatNoNameGivesStillEncodes) {
    // Held units that spell a well-formed sequence give its bytes, a lone
    // surrogate U+FFFD: no file system name decodes to either.
    EXPECT_EQ(Hex(platform::WideToNameBytes(u"\xEFC3\xEFA9")), Hex("\xC3\xA9"));
    EXPECT_EQ(Hex(platform::WideToNameBytes(u"a\xD800")), Hex("a\xEF\xBF\xBD"));
}

TEST(NameBytes, ReadableFormShowsHeldBytesAsEscapes) {
    EXPECT_EQ(platform::ReadableName(u"Caf\xEFE9 2026.md"), u"Caf\\xE9 2026.md");
    EXPECT_EQ(platform::ReadableName(u"\xEF80\xEFFF\xEF7F\xE9"), u"\\x80\\xFF\xEF7F\xE9");
    EXPECT_EQ(platform::ReadableName(u"/home/ann/Templates"), u"/home/ann/Templates");
}

TEST(NameBytes, AnsiBufferIsCutBetweenCharacters) {
    // 'a', a held byte (one byte), U+00E9 (two), U+1F600 (four).
    const std::u16string text = u"a\xEFE9\xE9\xD83D\xDE00";
    struct Case {
        std::size_t size;
        std::string expected;
    };
    const Case cases[] = {
        {1, ""},
        {2, "a"},
        {3, "a\xE9"},
        {4, "a\xE9"},
        {5, "a\xE9\xC3\xA9"},
        {8, "a\xE9\xC3\xA9"},
        {9, "a\xE9\xC3\xA9\xF0\x9F\x98\x80"},
        {20, "a\xE9\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        char buffer[24];
        std::memset(buffer, 'x', sizeof buffer);
        const std::size_t written = platform::WideToAnsi(text, buffer, c.size);
        EXPECT_EQ(Hex(std::string(buffer, written)), Hex(c.expected)) << "size " << c.size;
        EXPECT_EQ(buffer[written], '\0') << "size " << c.size;
        EXPECT_EQ(buffer[written + 1], 'x') << "size " << c.size;
    }
}

}  // namespace

#endif
