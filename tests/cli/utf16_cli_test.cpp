// UTF-16 content templates in the tool: what check says of them with the
// setting off and on, and how new shows, prints and writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "terminal_text.h"
#include "tool_runner.h"

namespace seedcraft::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// "<mark>Hi %USER%\r\n$Date\r\n" in UTF-16LE, and what the copy makes of it
// for USER=ann.
const std::string kNote = std::string("\xFF\xFEH\0i\0 \0%\0U\0S\0E\0R\0%\0\r\0\n\0$\0D\0a\0t\0e\0\r\0\n\0"sv);
// A lone low surrogate on its second line.
const std::string kBroken = std::string("\xFF\xFE" "a\0\n\0\x00\xDE\n\0"sv);

// Each test gets a fresh fixture with both templates installed but no settings written, so a test
// calls Setting before its first Run.
class Utf16Tool : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected day is worked out with gmtime_r, so the zone is pinned to UTC to keep a
        // local date from differing from it.
        env.Set("TZ", "UTC");
        install.AddTemplate("note.txt", kNote);
        install.AddTemplate("broken.txt", kBroken);
    }
    void Setting(bool on) {
        // ReplaceContentVariables=txt stays the same in both states, so a change in the tool's
        // output comes from the UTF-16 switch alone.
        install.WriteIni(std::string("[FileContents]\nReplaceContentVariables=txt\nReplaceUtf16ContentVariables=") +
                         (on ? "on\n" : "off\n"));
    }
    ToolResult Run(const std::vector<std::string>& args) const {
        RunOptions options;
        options.environment = {"USER=ann"};
        return install.Run(args, {}, options);
    }

    test::ScopedEnv env;
    Installation install;
};

TEST_F(Utf16Tool, CheckSaysWhatTheSettingWouldDoAndWhatItCannot) {
    const std::string templates = install.templates().string();
    Setting(false);
    ToolResult r = Run({"check"});
    EXPECT_TRUE(Contains(r.out, templates + "/note.txt: the text is UTF-16 and is copied unchanged: its variables are "
                                            "not expanded; with ReplaceUtf16ContentVariables=on in [FileContents] "
                                            "they would be")) << Describe(r);
    EXPECT_TRUE(Contains(r.out, templates + "/broken.txt:2: the text is UTF-16 but not well-formed from this line on, "
                                            "so it is copied unchanged even with ReplaceUtf16ContentVariables on"))
        << Describe(r);

    Setting(true);
    r = Run({"check"});
    // The longest variable that fits is $D, so "ate" stays as literal text. This shows up only
    // once the setting makes the text subject to expansion.
    EXPECT_TRUE(Contains(r.out, templates + "/note.txt:2: '$Date' is read as $D (the day of the month) followed by "
                                            "'ate'")) << Describe(r);
    EXPECT_TRUE(Contains(r.out, templates + "/broken.txt:2: not UTF-16 from this line on")) << Describe(r);
    EXPECT_TRUE(Contains(r.out, "2 problems")) << Describe(r);
}

TEST_F(Utf16Tool, NewShowsTheTextDecodedAndWritesItInUtf16) {
    Setting(true);
    // to_string adds no leading zero, so the day is one or two digits, which expandedBytes has to
    // allow for.
    const std::string day = [] {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        gmtime_r(&now, &t);
        return std::to_string(t.tm_mday);
    }();
    // Each digit is followed by a zero byte to make a little-endian unit: day 17 gives '1' 0 '7'
    // 0, then "ate". The zero is built with an explicit length because a plain "\0" literal would
    // convert to an empty string.
    const std::string expandedBytes = std::string("\xFF\xFEH\0i\0 \0a\0n\0n\0\r\0\n\0"sv) +
                                      std::string(1, day[0]) + std::string("\0", 1) +
                                      (day.size() > 1 ? std::string(1, day[1]) + std::string("\0", 1) : "") +
                                      std::string("a\0t\0e\0\r\0\n\0"sv);
    ToolResult r = Run({"new", "note.txt", "--dry-run"});
    // The preview is UTF-8 without the byte order mark, but keeps the CRLF line ends.
    EXPECT_EQ(r.out, "Would create " + (install.work() / "note.txt").string() + "\nfrom the template '" +
                         install.templates().string() +
                         "/note.txt', with its variables expanded (UTF-16, shown decoded):\nHi ann\r\n" + day +
                         "ate\r\n")
        << Describe(r);
    // Into a pipe the bytes go as a file would get them.
    r = Run({"new", "note.txt", "-"});
    EXPECT_EQ(r.out, expandedBytes) << Describe(r);
    r = Run({"new", "note.txt"});
    // Stops here on failure, since the read below needs the file this run creates.
    ASSERT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(test::ReadFileBytes(install.work() / "note.txt"), expandedBytes);

    Setting(false);
    // The run above has already created note.txt in the work directory, so this one names another
    // target.
    r = Run({"new", "note.txt", "other.txt", "--dry-run"});
    EXPECT_TRUE(Contains(r.out, "/note.txt', copied byte for byte: it is UTF-16, whose variables are expanded only "
                                "with ReplaceUtf16ContentVariables on (shown decoded):\nHi %USER%\r\n$Date\r\n"))
        << Describe(r);
}

// What a terminal is shown, however the stream is cut.
TEST(TerminalText, Utf16DecodedInAnyPiecesOtherBytesAsTheyAre) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    // In the first case AC 20 is 0x20AC, the euro sign, and D83D with DE00 combine to U+1F600,
    // four bytes in UTF-8. EF BF BD is U+FFFD, the replacement for what cannot be decoded.
    // Literals are split after some hex escapes because a following "a" or "b" would be read as
    // another hex digit.
    const Case cases[] = {
        {std::string("\xFF\xFE" "a\0\xAC\x20\x3D\xD8\x00\xDE\n\0"sv), "a\xE2\x82\xAC\xF0\x9F\x98\x80\n"},
        {std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00\0b"sv), "a\xF0\x9F\x98\x80" "b"},
        {std::string("\xFE\xFF\0a\xD8\x3D"sv), "a\xEF\xBF\xBD"},  // a high half at the end
        {std::string("\xFF\xFE" "a"sv), "\xEF\xBF\xBD"},          // half a unit
        {"plain $YYYY\n", "plain $YYYY\n"},
        {std::string("\xFF\xFE\0\0a\0\0\0"sv), std::string("\xFF\xFE\0\0a\0\0\0"sv)},  // UTF-32 stays bytes
        {"ab", "ab"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Size 1 cuts through the mark, the units and the surrogate pairs; the largest sizes pass
        // everything in one piece. Empty input still gets one round, with Finish alone.
        for (std::size_t size = 1; size <= c.bytes.size() + 1; ++size) {
            // A decoder carries state from one Feed to the next, so each piece size starts with a
            // new one.
            TerminalText terminal;
            std::string shown;
            for (std::size_t at = 0; at < c.bytes.size(); at += size) shown += terminal.Feed(std::string_view(c.bytes).substr(at, size));
            // Whatever is still undecided comes out here, such as a high half that might yet have
            // been followed by its low one.
            shown += terminal.Finish();
            EXPECT_EQ(shown, c.shown) << "pieces of " << size;
        }
    }
}

}  // namespace
}  // namespace seedcraft::cli
