// Parts of seedcraft whose faults would not show in a short run.
#include <gtest/gtest.h>

#include "entry_path.h"
#include "name_match.h"
#include "properties.h"
#include "progress_bar.h"

namespace {

// Each row sends one typed path through VirtualPathFromUser. A leading slash is supplied, runs of
// slashes collapse and a trailing slash goes, so "/Projects//Plan.md/" and "Projects/Plan.md" end
// as the same path.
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
    for (const Case& c : cases) {
        EXPECT_EQ(seedcraft::VirtualPathFromUser(c.typed), c.expected);
    }
    // The parent of a top-level entry is the root "/", not an empty string.
    EXPECT_EQ(seedcraft::ParentOf(u"/A/B"), u"/A");
    EXPECT_EQ(seedcraft::ParentOf(u"/A"), u"/");
    // ParentOf and NameOf have to agree that a backslash does not split: "/A\B" is one entry named
    // "A\B" directly below the root.
    EXPECT_EQ(seedcraft::ParentOf(u"/A\\B"), u"/");
    EXPECT_EQ(seedcraft::NameOf(u"/A/B"), u"B");
    EXPECT_EQ(seedcraft::NameOf(u"/A\\B"), u"A\\B");
    // The root already ends in the separator, so joining a child to it must not give "//x".
    EXPECT_EQ(seedcraft::ChildOf(u"/", u"x"), u"/x");
    EXPECT_EQ(seedcraft::ChildOf(u"/A", u"x"), u"/A/x");
}

TEST(ToolParts, ProgressLineStaysInsideItsBar) {
    // The plug-in does not clamp its percentages.
    EXPECT_EQ(seedcraft::ProgressLine(0, u"a.txt"), "  0% [..............................] a.txt");
    // The bar has 30 cells. 43% of them is 12.9, and the fraction is dropped, so 12 are filled.
    EXPECT_EQ(seedcraft::ProgressLine(43, u"a.txt"), " 43% [############..................] a.txt");
    EXPECT_EQ(seedcraft::ProgressLine(100, u"a.txt"), "100% [##############################] a.txt");
    EXPECT_EQ(seedcraft::ProgressLine(250, u"a.txt"), seedcraft::ProgressLine(100, u"a.txt"));
    EXPECT_EQ(seedcraft::ProgressLine(-5, u"a.txt"), seedcraft::ProgressLine(0, u"a.txt"));
    // A long name is cut so the line fits a terminal and redraws in place,
    // never between the halves of a surrogate pair.
    const std::u16string longName = std::u16string(38, u'x') + u"\U0001F331" + u"tail.txt";
    // The pair takes units 39 and 40 of the name. A cut after 39 units to make room for the
    // ellipsis would split it, so the text falls back to the 38 letters before it.
    EXPECT_EQ(seedcraft::ProgressLine(0, longName),
              "  0% [..............................] " + std::string(38, 'x') + "\u2026");
    // A name of exactly 40 units is not shortened: 38 characters of percentage and bar, then the
    // whole name.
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
    // The three matchers are independent, so each row states all three answers. "a*b" matches
    // itself in every way, which shows that an exact name also counts as a near miss, and
    // "Rpeort.md" shows that two swapped letters are still near.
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
        // Narrowing unit by unit works because the typed names are ASCII; the result only labels a
        // failure.
        const std::string what(c.typed.begin(), c.typed.end());
        EXPECT_EQ(seedcraft::MatchesGlob(c.text, c.typed), c.glob) << what;
        EXPECT_EQ(seedcraft::StartsWithNoCase(c.text, c.typed), c.prefix) << what;
        // The typed name comes first here, but second in the two calls above.
        EXPECT_EQ(seedcraft::IsNearMiss(c.typed, c.text), c.nearMiss) << what;
    }
}

TEST(ToolParts, PropertiesTextIsRead) {
    const std::u16string text =
        u"Virtual name:\n\\Notes.md\n\nTemplate source:\nC:\\T\\01 Notes.md\n\n"
        u"Active config file (does not exist, using defaults):\nC:\\P\\Seedcraft.ini\n\n"
        u"Settings in effect:\n  TemplatesPath = C:\\T\n  ReplaceFilenameVariables = on\n"
        u"  HideStartingDigits = off\n  ReplaceContentVariables = .html,.md\n  ShowLinkToTemplatesDir = (none)\n"
        u"  SetTimestampsToCurrentTime = off\n  UseTimestampsToIndicateOrdering = on";
    const std::optional<seedcraft::Properties> p = seedcraft::ParseProperties(text);
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->virtualName, u"\\Notes.md");
    EXPECT_EQ(p->templateSource, std::optional<std::u16string>(u"C:\\T\\01 Notes.md"));
    EXPECT_EQ(p->configFile, u"C:\\P\\Seedcraft.ini");
    // The remark in the heading, "does not exist", is what clears this flag; the path is still
    // read.
    EXPECT_FALSE(p->configExists);
    EXPECT_EQ(p->templatesPath, u"C:\\T");
    EXPECT_TRUE(p->replaceFilenameVariables);
    EXPECT_FALSE(p->hideStartingDigits);
    EXPECT_EQ(p->contentExtensions, (std::vector<std::u16string>{u".html", u".md"}));
    // "(none)" stands for no link and is read as an empty name, not as that text.
    EXPECT_EQ(p->linkName, u"");
    EXPECT_TRUE(p->useTimestampsToIndicateOrdering);
    // The last extension decides, with case ignored: "Plan.MD" counts as .md, "Plan.md.txt" ends
    // in .txt, and "md" has no extension at all.
    EXPECT_TRUE(seedcraft::ExpandsContents(*p, u"Plan.MD"));
    EXPECT_FALSE(seedcraft::ExpandsContents(*p, u"Plan.md.txt"));
    EXPECT_FALSE(seedcraft::ExpandsContents(*p, u"md"));

    std::u16string found = text;
    const std::u16string source = u"C:\\T\\01 Notes.md";
    // Replaces the source path, which occurs once in the text, to check that "(not found)" becomes
    // an absent value.
    found.replace(found.find(source), source.size(), u"(not found)");
    EXPECT_EQ(seedcraft::ParseProperties(found)->templateSource, std::nullopt);
    // Some other box: not taken for the properties.
    EXPECT_FALSE(seedcraft::ParseProperties(u"Virtual name:\n\\x\n").has_value());
}

}  // namespace
