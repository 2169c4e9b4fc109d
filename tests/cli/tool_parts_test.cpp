// Parts of seedcraft whose faults would not show in a short run.
#include <gtest/gtest.h>

#include "entry_path.h"
#include "progress_bar.h"

namespace {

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
    EXPECT_EQ(seedcraft::ParentOf(u"/A/B"), u"/A");
    EXPECT_EQ(seedcraft::ParentOf(u"/A"), u"/");
    EXPECT_EQ(seedcraft::ParentOf(u"/A\\B"), u"/");
    EXPECT_EQ(seedcraft::NameOf(u"/A/B"), u"B");
    EXPECT_EQ(seedcraft::NameOf(u"/A\\B"), u"A\\B");
    EXPECT_EQ(seedcraft::ChildOf(u"/", u"x"), u"/x");
    EXPECT_EQ(seedcraft::ChildOf(u"/A", u"x"), u"/A/x");
}

TEST(ToolParts, ProgressLineStaysInsideItsBar) {
    // The plug-in does not clamp its percentages.
    EXPECT_EQ(seedcraft::ProgressLine(0, u"a.txt"), "  0% [..............................] a.txt");
    EXPECT_EQ(seedcraft::ProgressLine(43, u"a.txt"), " 43% [############..................] a.txt");
    EXPECT_EQ(seedcraft::ProgressLine(100, u"a.txt"), "100% [##############################] a.txt");
    EXPECT_EQ(seedcraft::ProgressLine(250, u"a.txt"), seedcraft::ProgressLine(100, u"a.txt"));
    EXPECT_EQ(seedcraft::ProgressLine(-5, u"a.txt"), seedcraft::ProgressLine(0, u"a.txt"));
    // A long name is cut so the line fits a terminal and redraws in place,
    // never between the halves of a surrogate pair.
    const std::u16string longName = std::u16string(38, u'x') + u"\U0001F331" + u"tail.txt";
    EXPECT_EQ(seedcraft::ProgressLine(0, longName),
              "  0% [..............................] " + std::string(38, 'x') + "\u2026");
    EXPECT_EQ(seedcraft::ProgressLine(0, std::u16string(40, u'y')).size(), 38u + 40u);
}

}  // namespace
