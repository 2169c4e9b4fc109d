// Text handed to an ANSI host under Windows: in a code page of one- and
// two-byte characters a result that does not fit is cut before a whole
// character, never inside one. The ANSI code page is fixed when the process
// starts, so this runs in a second start under a Japanese locale (code page
// 932); in any other it has nothing to show.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "platform/platform.h"

using namespace seedcraft;

namespace {

TEST(AnsiText, AMultiByteCodePageIsCutBeforeAWholeCharacter) {
    if (GetACP() != 932) {
        if (std::getenv("SEEDCRAFT_EXPECT_ACP_932") != nullptr) FAIL() << "ANSI code page " << GetACP();
        GTEST_SKIP() << "ANSI code page " << GetACP() << ", not 932";
    }
    // "a" one byte; U+65E5 93 FA, U+672C 96 7B, U+8A9E 8C EA; half-width U+FF71 B1.
    const std::u16string text = u"a\u65E5\u672C\u8A9E\uFF71";
    struct Case {
        std::size_t size;
        std::string expected;
    };
    const Case cases[] = {
        {1, ""},
        {2, "a"},
        {3, "a"},  // the first two-byte character would leave no room for the terminator
        {4, "a\x93\xFA"},
        {5, "a\x93\xFA"},
        {6, "a\x93\xFA\x96\x7B"},
        {7, "a\x93\xFA\x96\x7B"},
        {8, "a\x93\xFA\x96\x7B\x8C\xEA"},
        {9, "a\x93\xFA\x96\x7B\x8C\xEA\xB1"},
        {32, "a\x93\xFA\x96\x7B\x8C\xEA\xB1"},
    };
    for (const Case& c : cases) {
        char buffer[40];
        std::memset(buffer, 'x', sizeof buffer);
        const std::size_t written = platform::WideToAnsi(text, buffer, c.size);
        EXPECT_EQ(written, c.expected.size()) << "size " << c.size;
        EXPECT_EQ(std::string(buffer, written), c.expected) << "size " << c.size;
        EXPECT_EQ(buffer[written], '\0') << "size " << c.size;
        // Nothing past the terminator is touched.
        EXPECT_EQ(std::string(buffer + written + 1, sizeof buffer - written - 1), std::string(sizeof buffer - written - 1, 'x'))
            << "size " << c.size;
    }
    // And back: the bytes name the same characters.
    EXPECT_EQ(platform::AnsiToWide("a\x93\xFA\x96\x7B\x8C\xEA\xB1"), text);
}

}  // namespace

#endif
