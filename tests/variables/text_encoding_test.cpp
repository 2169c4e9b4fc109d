// Which encoding a content template is read in, and its text as read.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "variables/text_encoding.h"

using namespace seedcraft;

namespace {

using namespace std::string_view_literals;

// The second argument decides whether UTF-16 may be reported at all. With false, the loop expects
// UTF-8 for every row, marks or not.
TEST(TextEncoding, ByTheMarkAndOnlyWhenAskedFor) {
    struct Case {
        std::string_view start;
        TextEncoding withUtf16;
    };
    // Literals are split after a mark because a hex escape takes in every hex digit that follows,
    // so a joined "a" would become part of it. The sv suffix keeps embedded nulls in the length.
    const Case cases[] = {
        {""sv, TextEncoding::Utf8},
        {"\xFF"sv, TextEncoding::Utf8},
        {"\xFF\xFE"sv, TextEncoding::Utf16LittleEndian},
        {"\xFF\xFE" "a\0"sv, TextEncoding::Utf16LittleEndian},
        {"\xFF\xFE\0"sv, TextEncoding::Utf16LittleEndian},
        {"\xFF\xFE\0\0"sv, TextEncoding::Utf8},  // UTF-32's mark
        {"\xFE\xFF"sv, TextEncoding::Utf16BigEndian},
        {"\xFE\xFF\0\0"sv, TextEncoding::Utf16BigEndian},
        {"\xEF\xBB\xBF" "a"sv, TextEncoding::Utf8},
        {"a\0b\0"sv, TextEncoding::Utf8},  // UTF-16 without its mark
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectTextEncoding(c.start, true), c.withUtf16) << c.start.size();
        EXPECT_EQ(DetectTextEncoding(c.start, false), TextEncoding::Utf8) << c.start.size();
    }
}

TEST(TextEncoding, DecodedTextLeavesTheMarkOut) {
    struct Case {
        std::string_view bytes;
        bool utf16;
        // Empty optional means the bytes are refused as a whole, which differs from the empty text
        // that a mark alone gives.
        std::optional<std::u16string> text;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF" "caf\xC3\xA9"sv, false, u"caf\u00e9"},
        {"caf\xE9"sv, false, std::nullopt},
        {"\xFF\xFE" "c\0\xE9\0"sv, true, u"c\u00e9"},
        {"\xFE\xFF\0c\0\xE9\xD8\x3D\xDE\x00"sv, true, u"c\u00e9\U0001F600"},
        {"\xFE\xFF"sv, true, u""},
        {"\xFF\xFE" "c\0\xE9\0"sv, false, std::nullopt},  // not UTF-8
        {"\xFF\xFE" "c\0\xE9"sv, true, std::nullopt},     // an odd byte
        {"\xFF\xFE\x3D\xD8"sv, true, std::nullopt},       // a high half at the end
        {"\xFE\xFF\xDE\x00\0a"sv, true, std::nullopt},    // a low half alone
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeTemplateText(c.bytes, c.utf16), c.text) << c.bytes.size();
}

// The flag selects big-endian order. A mark is kept here as U+FEFF, and each lone surrogate half
// or odd last byte becomes one U+FFFD: the first input yields the mark, "a", a replacement for
// D83D, "b", and a replacement for the stray "c".
TEST(TextEncoding, Utf16BytesShownAsTextReplaceWhatIsNoText) {
    EXPECT_EQ(Utf16BytesToText("\xFF\xFE" "a\0\x3D\xD8" "b\0c"sv, false), u"\uFEFFa\uFFFDb\uFFFD");
    EXPECT_EQ(Utf16BytesToText("\0\xDE" "a\0"sv, false), u"\uFFFDa");
    EXPECT_EQ(Utf16BytesToText("\0a\xD8\x3D\xDE\x00"sv, true), u"a\U0001F600");
    EXPECT_EQ(Utf16BytesToText("\0a\xD8\x3D"sv, true), u"a\uFFFD");
}

}  // namespace
