/*
 * Checks OrderNumber against a table of names: the ASCII digits at the very start are the number,
 * and a name without them, or with a value above 2147483647, has none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/order_number.h"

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
        // Narrowing each char16_t to char serves the failure message alone; U+FF11, for one, comes
        // out as the single byte 0x11.
        EXPECT_EQ(OrderNumber(c.name), c.expected) << std::string(c.name.begin(), c.name.end());
    }
}

}  // namespace
