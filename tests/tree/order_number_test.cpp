/*
 * Checks the numbers that put entries in their author's order. OrderNumber reads the ASCII digits
 * one name begins with, and AuthorsOrder builds on such numbers to give a whole listing its
 * values. Both stop at 2147483647 and give no value beyond it. The tests are tables of names and
 * results and touch no files.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tree/order_number.h"

using namespace seedcraft;

namespace {

TEST(OrderNumber, TheDigitsTheNameOnDiskBeginsWith) {
    struct Case {
        std::u16string name;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {u"01 Meeting notes.md", 1},
        {u"10 Projects", 10},
        {u"007.txt", 7},
        {u"3", 3},
        {u"2024-03 Report.md", 2024},
        {u"00 Zero.txt", 0},
        {u"2147483647 Last.txt", 2147483647},
        // More than a 32-bit column holds: no number rather than a wrong one.
        {u"2147483648 Too far.txt", std::nullopt},
        {u"99999999999999999999 Far too far.txt", std::nullopt},
        {u"Notes 01.md", std::nullopt},
        {u".gitignore", std::nullopt},
        {u" 01 Space first.md", std::nullopt},
        {u"\uFF11 Full-width one.txt", std::nullopt},  // digits beyond ASCII are no order
        {u"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrderNumber(c.name), c.expected) << std::string(c.name.begin(), c.name.end());
    }
}

// Results stand at the index of their name, not in sorted order. In the second case the largest
// number is 10, and the unnumbered names sort as Alpha, Plan 9, plan 10, so they get 11, 12 and
// 13, written back as {13, 11, 1, 10, 12, 2}.
TEST(AuthorsOrder, NamesWithoutANumberFollowTheLargestInTheListingsOrder) {
    using Order = std::vector<std::optional<std::int32_t>>;
    struct Case {
        const char* what;
        std::vector<std::u16string_view> names;
        Order expected;
    };
    const Case cases[] = {
        {"numbered only", {u"10 Ten.txt", u"02 Two.txt"}, {10, 2}},
        {"the others after 10, numbers by value and case ignored",
         {u"plan 10.md", u"Alpha.txt", u"01 First.txt", u"10 Tenth.txt", u"Plan 9.md", u"2 Second.txt"},
         {13, 11, 1, 10, 12, 2}},
        {"nothing numbered: from 1", {u"b.txt", u"A.txt"}, {2, 1}},
        {"the same name twice keeps its places", {u"x", u"x", u"5 y"}, {6, 7, 5}},
        {"none past what the column holds", {u"2147483646 a", u"b", u"c"}, {2147483646, 2147483647, std::nullopt}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(AuthorsOrder(c.names), c.expected) << c.what;
}

}  // namespace
