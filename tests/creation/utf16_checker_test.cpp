// UTF-16 checked in pieces, as units or as bytes in either order, gets the
// verdict of the whole text wherever the pieces cut it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creation/utf16_checker.h"
#include "support/utf16_bytes.h"

using namespace seedcraft;

namespace {

struct Case {
    std::u16string units;
    bool wellFormed;
};
const Case kCases[] = {
    {u"", true},
    {u"plain \u00e9\u20ac", true},
    {u"\U0001F600\U0010FFFF\uD7FF\uE000\uFFFF", true},
    {u"a\xDE00", false},            // a low half alone
    {u"\xD83D" u"a", false},        // a high half before a letter
    {u"a\xD83D", false},            // a high half at the end
    {u"\xD83D\xD83D\xDE00", false}, // two highs, one low
    {u"\xDE00\xD83D", false},       // the halves the wrong way round
};

TEST(Utf16Checker, PiecesGiveTheVerdictOfTheWholeText) {
    for (const Case& c : kCases) {
        for (std::size_t size = 1; size <= c.units.size() + 1; ++size) {
            Utf16Checker checker;
            bool good = true;
            for (std::size_t at = 0; at < c.units.size(); at += size) {
                good = checker.Feed(std::u16string_view(c.units).substr(at, size)) && good;
            }
            EXPECT_EQ(checker.Finish() && good, c.wellFormed) << "pieces of " << size;
        }
        for (const bool bigEndian : {false, true}) {
            const std::string bytes = test::Utf16Bytes(c.units, bigEndian);
            for (std::size_t size = 1; size <= bytes.size() + 1; ++size) {
                Utf16Checker checker(bigEndian);
                bool good = true;
                for (std::size_t at = 0; at < bytes.size(); at += size) {
                    good = checker.FeedBytes(std::string_view(bytes).substr(at, size)) && good;
                }
                EXPECT_EQ(checker.Finish() && good, c.wellFormed) << bigEndian << ", pieces of " << size;
            }
        }
    }
}

TEST(Utf16Checker, BytesTellAnOddEndAndANulUnit) {
    Utf16Checker odd;
    EXPECT_TRUE(odd.FeedBytes(std::string("a\0b", 3)));
    EXPECT_FALSE(odd.Finish());

    Utf16Checker nul(true);
    EXPECT_TRUE(nul.FeedBytes(std::string("\0a\0\0", 4)));
    EXPECT_TRUE(nul.Finish());
    EXPECT_TRUE(nul.NulSeen());

    // Bytes of zero in units that are not zero are no NUL.
    Utf16Checker none;
    EXPECT_TRUE(none.FeedBytes(std::string("a\0\0b", 4)));
    EXPECT_TRUE(none.Finish());
    EXPECT_FALSE(none.NulSeen());
}

}  // namespace
