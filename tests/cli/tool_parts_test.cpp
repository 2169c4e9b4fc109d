// Parts of seedcraft whose faults would not show in a short run.
#include <gtest/gtest.h>

#include <optional>
#include <system_error>

#include "console.h"
#include "diagnosis.h"
#include "entry_path.h"
#include "name_match.h"
#include "entry_facts.h"
#include "listing.h"
#include "plugin_library.h"
#include "progress_bar.h"
#include "support/scoped_env.h"
#include "tool_runner.h"

namespace {

// Calls the tool's helpers directly, without starting the tool, and compares what they return with
// tables of small cases. The helpers turn typed text into virtual paths, match and compare names,
// and word progress lines, names and error reasons for the terminal. The last test goes further:
// it writes settings and templates, loads the built plug-in and reads its record of several
// entries through DescribeEntry. There the order counts, because the root has to be listed before
// its entries are described.
TEST(ToolParts, VirtualPathsFromWhatUsersType) {
    struct Case {
        std::u16string typed;
        std::u16string expected;
    };
    // Natively, where these tests run, "/" alone separates: a Linux file name may hold "\".
    const Case cases[] = {
        {u"", u"/"},
        {u"/", u"/"},
        {u"//", u"/"},
        {u"Projects", u"/Projects"},
        {u"Projects/Plan.md", u"/Projects/Plan.md"},
        {u"/Projects//Plan.md/", u"/Projects/Plan.md"},
        {u"a b/ c.txt", u"/a b/ c.txt"},  // spaces belong to names
        {u"\\Projects\\Plan.md\\", u"/\\Projects\\Plan.md\\"},
        {u"Back\\slash/x", u"/Back\\slash/x"},
    };
    // An expected path has one "/" in front, none at the end unless it is the root, and no empty
    // parts: "/Projects//Plan.md/" loses two separators, while nothing typed at all means the
    // root.
    for (const Case& c : cases) {
        EXPECT_EQ(seedcraft::VirtualPathFromUser(c.typed), c.expected);
    }
}

TEST(ToolParts, ProgressLineStaysInsideItsBar) {
    // The plug-in does not clamp its percentages.
    EXPECT_EQ(seedcraft::ProgressLine(0, u"a.txt"), "  0% [..............................] a.txt");
    // The bar has 30 cells and rounds down: 43 * 30 / 100 is 12.9, so 12 are filled.
    EXPECT_EQ(seedcraft::ProgressLine(43, u"a.txt"), " 43% [############..................] a.txt");
    EXPECT_EQ(seedcraft::ProgressLine(100, u"a.txt"), "100% [##############################] a.txt");
    EXPECT_EQ(seedcraft::ProgressLine(250, u"a.txt"), seedcraft::ProgressLine(100, u"a.txt"));
    EXPECT_EQ(seedcraft::ProgressLine(-5, u"a.txt"), seedcraft::ProgressLine(0, u"a.txt"));
    // A long name is cut so the line fits a terminal and redraws in place,
    // never between the halves of a surrogate pair.
    const std::u16string longName = std::u16string(38, u'x') + u"\U0001F331" + u"tail.txt";
    // A name gets 40 UTF-16 units, the ellipsis included. Cutting after 39 would keep the first
    // half of the pair that follows the 38 letters, so the cut moves back to 38.
    EXPECT_EQ(seedcraft::ProgressLine(0, longName),
              "  0% [..............................] " + std::string(38, 'x') + "\u2026");
    // Exactly 40 units fit uncut. The other 38 bytes are the percentage, the bar with its brackets
    // and the spaces.
    EXPECT_EQ(seedcraft::ProgressLine(0, std::u16string(40, u'y')).size(), 38u + 40u);
}

TEST(ToolParts, TypedNamesMatchAsUsersExpect) {
    struct Case {
        std::u16string text;
        std::u16string typed;
        bool glob;
        bool prefix;
        bool nearMiss;
    };
    const Case cases[] = {
        {u"Meeting notes 2024-03-05.md", u"meeting*", true, false, false},
        {u"Meeting notes 2024-03-05.md", u"*2024-03-??.md", true, false, false},
        {u"Meeting notes 2024-03-05.md", u"*2024-03-?.md", false, false, false},
        {u"Meeting notes 2024-03-05.md", u"MEETING N", false, true, false},
        {u"Log 103000.txt", u"Log*.txt", true, false, false},
        {u"a*b", u"a*b", true, true, true},
        {u"TemplatesPath", u"TemplatePath", false, false, true},
        {u"Report.md", u"Rpeort.md", false, false, true},
        {u"Report.md", u"Invoice.md", false, false, false},
    };
    for (const Case& c : cases) {
        // Copying unit by unit is enough for the message, as the typed texts are plain ASCII.
        const std::string what(c.typed.begin(), c.typed.end());
        EXPECT_EQ(seedcraft::MatchesGlob(c.text, c.typed), c.glob) << what;
        EXPECT_EQ(seedcraft::StartsWithNoCase(c.text, c.typed), c.prefix) << what;
        // IsNearMiss takes the typed text first, the other two take it second.
        EXPECT_EQ(seedcraft::IsNearMiss(c.typed, c.text), c.nearMiss) << what;
    }
}

TEST(ToolParts, SlipsForTheWholeNameOrItsStart) {
    struct Case {
        std::u16string typed;
        std::u16string known;
        // Empty when the two are too far apart to call it a slip, which differs from a distance of
        // 0.
        std::optional<std::size_t> distance;
    };
    // "lst" is short but is measured against the whole of "list". "Nope" is just one letter away
    // from the start "Note", yet four letters are too few to be compared with a start.
    const Case cases[] = {
        {u"Rpeort.md", u"Report.md", 1},  // two letters the wrong way round are one slip
        {u"lst", u"list", 1},
        {u"Meetnig", u"Meeting notes 2024-03-05.md", 1},  // a start, five letters on
        {u"Meetnig notse", u"Meeting notes 2024-03-05.md", 2},
        {u"Nope", u"Note.txt", std::nullopt},  // too short a start to tell a slip
        {u"Invoice", u"Report.md", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seedcraft::SlipDistance(c.typed, c.known), c.distance) << std::string(c.typed.begin(), c.typed.end());
    }
}

TEST(ToolParts, NamesPrintApartAndLongOnesShortened) {
    struct Case {
        std::u16string name;
        std::string shown;
    };
    // A name is put in $'...' when it holds a control character or a byte that is not valid UTF-8,
    // or when it already begins like such a quote. Only inside the quotes are backslash and
    // apostrophe escaped, which keeps ordinary names as they are.
    const Case cases[] = {
        {u"Plain name.txt", "Plain name.txt"},
        {u"it's a\\b.txt", "it's a\\b.txt"},  // nothing that needs quoting
        {u"two\nlines\t\x7f.txt", "$'two\\nlines\\t\\x7F.txt'"},
        {u"it's\n", "$'it\\'s\\n'"},
        {u"a\\b\r", "$'a\\\\b\\r'"},
        {u"$'x'", "$'$\\'x\\''"},  // reads as a quoted name unless quoted itself
        {u"\u0085 \U0001F331", "$'\\u0085 \xF0\x9F\x8C\xB1'"},
#ifndef _WIN32
        {seedcraft::platform::NameBytesToWide("Caf\xE9.txt"), "$'Caf\\xE9.txt'"},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(seedcraft::ShownName(c.name), c.shown);

    EXPECT_EQ(seedcraft::ShortenedInMiddle(u"short"), u"short");
    // A limit of 7 leaves three units on each side of the ellipsis. In the case below, the third
    // unit from either end is half of a pair and is dropped, so five units remain.
    EXPECT_EQ(seedcraft::ShortenedInMiddle(u"abcdefghijkl", 7), u"abc\u2026jkl");
    // Never half of a surrogate pair on either side of the cut.
    EXPECT_EQ(seedcraft::ShortenedInMiddle(u"ab\U0001F331cdefg\U0001F331hi", 7), u"ab\u2026hi");
}

// The standard library's reasons worded as the system's are everywhere else.
TEST(ToolParts, ReasonsOfTheStandardLibrarysFileCalls) {
    EXPECT_EQ(seedcraft::Reason(std::make_error_code(std::errc::read_only_file_system)), "read-only file system");
    EXPECT_EQ(seedcraft::Reason(std::make_error_code(std::errc::no_space_on_device)), "the disk is full");
}

// The plug-in's record of an entry as the tool reads it, against the built
// plug-in: every field the commands rely on, for each kind of entry.
TEST(ToolParts, TheDescriptionOfEachKindOfEntry) {
    seedcraft::test::ScopedEnv env;
    seedcraft::cli::Installation install;
    // The values differ from each other so that a mixed-up field shows. File name variables are
    // not set here, so the check on them below tests the default.
    install.WriteIni("[Templates]\nShowLinkToTemplatesDir=Go\nUseTimestampsToIndicateOrdering=yes\n"
                     "[FileNames]\nHideStartingDigits=no\n[FileContents]\nReplaceContentVariables=html;MD\n");
    install.AddTemplate("01 Notes.md", "%?Client=ACME% %?Days%");
    install.AddTemplate("Logo.png", "%?Days%");
    std::string error;
    const std::optional<seedcraft::PluginLibrary> library =
        seedcraft::PluginLibrary::Load(install.plugin().u16string(), error);
    // Stops the test before an empty optional is used. The library has to stay in scope to the
    // end, since plugin comes from it.
    ASSERT_TRUE(library) << error;
    const seedcraft::PluginExports& plugin = library->exports();
    // The root's listing is what lets the plug-in know its entries.
    ASSERT_TRUE(seedcraft::ListRows(plugin, u"/"));

    using Kind = seedcraft::EntryFacts::Kind;
    const std::optional<seedcraft::EntryFacts> root = seedcraft::DescribeEntry(plugin, u"/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind, Kind::Root);
    EXPECT_EQ(root->templateSource, install.templates().u16string());
    EXPECT_EQ(root->configFile, (install.root() / "Seedcraft.ini").u16string());
    EXPECT_TRUE(root->configExists);
    EXPECT_EQ(root->templatesPath, install.templates().u16string());
    EXPECT_TRUE(root->replaceFilenameVariables);
    EXPECT_FALSE(root->hideStartingDigits);
    // Each extension gains its dot but keeps the case it was written in.
    EXPECT_EQ(root->contentExtensions, (std::vector<std::u16string>{u".html", u".MD"}));
    EXPECT_EQ(root->linkName, u"Go");
    EXPECT_EQ(root->propertiesText, u"") << "made only when asked for";
    EXPECT_FALSE(root->fromFolder) << "told only of a view over several folders";

    const std::optional<seedcraft::EntryFacts> notes =
        seedcraft::DescribeEntry(plugin, u"/01 Notes.md", seedcraft::kDescribeQuestions | seedcraft::kDescribeProperties);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->kind, Kind::Template);
    EXPECT_EQ(notes->templateSource, (install.templates() / "01 Notes.md").u16string());
    EXPECT_FALSE(notes->folder);
    EXPECT_TRUE(notes->expandsContents);
    // The count has to be right before the questions are indexed, so a wrong one ends the test
    // here.
    ASSERT_EQ(notes->questions.size(), 2u);
    EXPECT_EQ(notes->questions[0].label, u"Client");
    EXPECT_EQ(notes->questions[0].defaultValue, std::optional<std::u16string>(u"ACME"));
    // A question without a default gives no value, which is not the same as an empty default.
    EXPECT_EQ(notes->questions[1].defaultValue, std::nullopt);
    // The 30 units are 14 for the heading line, 12 for the path, two line ends and the first two
    // letters of the next heading.
    EXPECT_EQ(notes->propertiesText.substr(0, 30), u"Virtual name:\n/01 Notes.md\n\nTe");

    // The template holds a question and questions are asked for, but png is not among the
    // extensions to expand.
    const std::optional<seedcraft::EntryFacts> logo =
        seedcraft::DescribeEntry(plugin, u"/Logo.png", seedcraft::kDescribeQuestions);
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->expandsContents);
    EXPECT_TRUE(logo->questions.empty()) << "a text copied byte for byte asks nothing";

    const std::optional<seedcraft::EntryFacts> link = seedcraft::DescribeEntry(plugin, u"/Go");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, Kind::Link);
    // A link has no template behind it; where it leads comes from LinkTarget, which in turn gives
    // nothing for a template.
    EXPECT_EQ(link->templateSource, std::nullopt);
    EXPECT_EQ(seedcraft::LinkTarget(plugin, u"/Go"), install.templates().u16string());
    EXPECT_EQ(seedcraft::LinkTarget(plugin, u"/Logo.png"), std::nullopt);

    const std::optional<seedcraft::EntryFacts> gone = seedcraft::DescribeEntry(plugin, u"/Gone.md");
    // An unknown path still gets a record, so a caller has to look at kind and not only at whether
    // there is a result.
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->kind, Kind::Untraced);
    EXPECT_EQ(gone->templateSource, std::nullopt);
}

}  // namespace
