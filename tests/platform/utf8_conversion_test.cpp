// Strict UTF-8 decoding and UTF-8 encoding, as the content path relies on
// them: natively the hand-written converter, under Windows the system's. The
// well-formedness check is hand-written everywhere and must agree with both.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/utf8.h"
#include "platform/platform.h"

using namespace seedcraft;

namespace {

// The check in use (the vector way where there is one) and the plain walk it
// is held to must agree; this is what both should say.
bool WellFormed(const std::string& bytes) {
    const bool plain = platform::utf8::IsWellFormedPlain(bytes);
    EXPECT_EQ(platform::IsWellFormedUtf8(bytes), plain) << bytes;
    return plain;
}

TEST(Utf8Strict, RefusesEveryIllFormedSequence) {
    const std::string cases[] = {
        "\x80",              // lone continuation byte
        "a\xBF" "b",         // continuation byte between letters
        "\xC0\x80",          // overlong NUL
        "\xC1\xBF",          // overlong two-byte
        "\xE0\x80\xAF",      // overlong three-byte
        "\xF0\x80\x80\xAF",  // overlong four-byte
        "\xED\xA0\x80",      // high surrogate
        "\xED\xBF\xBF",      // low surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // lead byte that never occurs
        "\xFE", "\xFF",
        "\xC3",              // cut after the lead byte
        "\xE2\x82",          // cut inside
        "\xE2\x82z",         // interrupted
        "caf\xE9!",          // Latin-1
    };
    for (const std::string& bytes : cases) {
        // At the start, and behind a long ASCII run that the fast path skips.
        EXPECT_FALSE(platform::Utf8ToWideStrict(bytes)) << bytes;
        EXPECT_FALSE(platform::Utf8ToWideStrict(std::string(37, 'a') + bytes)) << bytes;
        // The check that only looks, at every place in its blocks of 16 bytes.
        for (std::size_t ascii = 0; ascii <= 17; ++ascii) {
            EXPECT_FALSE(WellFormed(std::string(ascii, 'a') + bytes + std::string(20, 'z'))) << ascii << ": " << bytes;
            EXPECT_FALSE(WellFormed(std::string(ascii, 'a') + bytes)) << ascii << ": " << bytes;
        }
        EXPECT_FALSE(WellFormed(bytes)) << bytes;
    }
}

TEST(Utf8Strict, DecodesWellFormedText) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"", u""},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\x7F\xC2\x80\xDF\xBF", u"\x7F\x80\x7FF"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", u"\x800\xD7FF\xE000\xFFFF"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\xD800\xDC00\xDBFF\xDFFF"},
        {"0123456789abcdef\xC3\xA9" "0123456789", u"0123456789abcdef\xE9" "0123456789"},
        {"\xEF\xBB\xBFx", u"\xFEFFx"},
    };
    for (const Case& c : cases) {
        const std::optional<std::u16string> text = platform::Utf8ToWideStrict(c.bytes);
        ASSERT_TRUE(text) << c.bytes;
        EXPECT_EQ(*text, c.text) << c.bytes;
        for (std::size_t ascii = 0; ascii <= 17; ++ascii) {
            EXPECT_TRUE(WellFormed(std::string(ascii, 'a') + c.bytes + std::string(20, 'z'))) << ascii << ": " << c.bytes;
            EXPECT_TRUE(WellFormed(std::string(ascii, 'a') + c.bytes)) << ascii << ": " << c.bytes;
        }
        EXPECT_TRUE(WellFormed(c.bytes)) << c.bytes;
    }
}

TEST(Utf8Encode, EncodesAndReplacesLoneSurrogates) {
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"", ""},
        {u"plain ASCII text, longer than a word", "plain ASCII text, longer than a word"},
        {u"\xE9\x20AC\xD83D\xDE00", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {u"abc\xD800" "def", "abc\xEF\xBF\xBD" "def"},
        {u"abc\xDC00", "abc\xEF\xBF\xBD"},
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::WideToUtf8(c.text), c.bytes);
}

TEST(Utf8Encode, RoundTripsEveryMixAroundTheFastPath) {
    const std::u16string pieces[] = {u"a", u"\xE9", u"\x20AC", u"\xD83D\xDE00"};
    std::u16string text;
    for (int i = 0; i < 200; ++i) {
        text += pieces[(i * 7 + i / 5) % 4];
        const std::optional<std::u16string> back = platform::Utf8ToWideStrict(platform::WideToUtf8(text));
        ASSERT_TRUE(back);
        ASSERT_EQ(*back, text) << i;
    }
}

// The two-pass form of the encoder agrees with the one-call form, and writes
// exactly the room it asked for.
TEST(Utf8IntoCallersMemory, AgreesWithTheStringForm) {
    const std::u16string texts[] = {u"", u"plain", u"\xE9\x20AC\xD83D\xDE00 mixed", u"lone \xD800 and \xDC00"};
    for (const std::u16string& t : texts) {
        const std::string expected = platform::WideToUtf8(t);
        const std::size_t count = platform::WideToUtf8Length(t);
        ASSERT_EQ(count, expected.size());
        std::string out(count + 1, '#');
        platform::WideToUtf8Into(t, out.data(), count);
        EXPECT_EQ(out, expected + "#");
    }
}

}  // namespace
