// Text checked in pieces gets the verdict of the whole text, wherever the
// pieces cut it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "creation/utf8_checker.h"
#include "platform/platform.h"

using namespace seedcraft;

namespace {

bool CheckInPieces(const std::string& text, const std::vector<std::size_t>& sizes) {
    Utf8Checker checker;
    bool good = true;
    for (std::size_t at = 0, turn = 0; at < text.size(); ++turn) {
        const std::size_t size = std::min(sizes[turn % sizes.size()], text.size() - at);
        good = checker.Feed(std::string_view(text).substr(at, size)) && good;
        at += size;
    }
    return checker.Finish() && good;
}

TEST(Utf8Checker, PiecesGiveTheVerdictOfTheWholeText) {
    struct Case {
        std::string text;
        bool wellFormed;
    };
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBB\xBF", true},
        {"\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80", true},  // U+10FFFF, U+D7FF, U+E000
        {"\x80", false},                                  // a continuation byte alone
        {"a\xC3", false},                                 // cut short at the end
        {"\xE2\x82" "a", false},                          // cut short by a letter
        {"\xE2\x82\xAC\x80", false},                      // one continuation too many
        {"\xF0\x9F\x98\x80\x80\x80", false},
        {"\xC0\xAF", false},                              // overlong
        {"\xE0\x9F\xBF", false},                          // overlong
        {"\xED\xA0\x80", false},                          // an encoded surrogate
        {"\xF4\x90\x80\x80", false},                      // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},                  // five bytes
        {"\xFF", false},
        {"abc\xC3\xA9\xC3", false},
    };
    for (const Case& c : cases) {
        for (std::size_t size = 1; size <= 6; ++size) {
            EXPECT_EQ(CheckInPieces(c.text, {size}), c.wellFormed) << "pieces of " << size << ": " << c.text;
        }
        EXPECT_EQ(CheckInPieces(c.text, {2, 1, 3}), c.wellFormed) << c.text;
    }
}

TEST(Utf8Checker, RandomTextsAgreeWithTheWholeTextRule) {
    const std::vector<std::string> parts = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "plain words",
                                            "\x80", "\xC3", "\xE2\x82", "\xF0\x9F", "\xED\xA0\x80", "\xC0"};
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, 20)(random);
        for (int i = 0; i < count; ++i) {
            // Mostly well-formed, so that many texts are.
            const std::size_t pick = random() % 5 != 0 ? random() % 5 : random() % parts.size();
            text += parts[pick];
        }
        const bool whole = platform::Utf8ToWideStrict(text).has_value();
        // Short pieces cut sequences; long ones reach the check's fast path.
        const std::size_t longest = random() % 2 == 0 ? 5 : 40;
        const std::vector<std::size_t> sizes{1 + random() % longest, 1 + random() % longest, 1 + random() % longest};
        ASSERT_EQ(CheckInPieces(text, sizes), whole) << "round " << round;
    }
}

}  // namespace
