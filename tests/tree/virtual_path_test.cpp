/*
 * Checks how virtual paths are normalised, split into parent and last component, and joined with a
 * child name. Expected values sit in tables whose paths mostly pass through VPath, so one table
 * serves hosts with different separators, while raw literals cover characters that separate on one
 * platform only.
 */
#include "support/virtual_path.h"

#include <gtest/gtest.h>

#include <string>

#include "tree/virtual_path.h"

using namespace seedcraft;

namespace {

using test::VPath;

// Narrows each UTF-16 unit to one char, enough for the ASCII paths shown in failure messages.
std::string Show(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(VirtualPath, NormalizeStripsOnlyTrailingSeparators) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"", VPath(u"/")},
        {VPath(u"/"), VPath(u"/")},
        {VPath(u"////"), VPath(u"/")},
        {VPath(u"/A/B//"), VPath(u"/A/B")},
        {VPath(u"/a//b"), VPath(u"/a//b")},
        {VPath(u"/./.."), VPath(u"/./..")},
        {u"A", u"A"},
        {VPath(u"/Ab/cD"), VPath(u"/Ab/cD")},
#ifdef _WIN32
        // A slash is no separator for a Windows host, and stays.
        {u"\\A/", u"\\A/"},
#else
        // A backslash is part of a Linux name: never a separator, never stripped.
        {u"/A\\", u"/A\\"},
        {u"\\A\\", u"\\A\\"},
        {u"/A\\/", u"/A\\"},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeVirtualPath(c.input.c_str()), c.expected) << Show(c.input);
    // A null pointer counts as an empty path and gives the root.
    EXPECT_EQ(NormalizeVirtualPath(nullptr), VPath(u"/"));
}

TEST(VirtualPath, ParentLastComponentAndChild) {
    struct Case {
        std::u16string path, parent, last;
    };
    // The root is its own parent and has an empty last component, so climbing from /A/B goes to
    // /A, then to /, and stays there.
    const Case cases[] = {
        {VPath(u"/A"), VPath(u"/"), u"A"},
        {VPath(u"/A/B"), VPath(u"/A"), u"B"},
        {u"A", VPath(u"/"), u"A"},
        {VPath(u"/"), VPath(u"/"), u""},
        {VPath(u"/A/B/C"), VPath(u"/A/B"), u"C"},
        {VPath(u"A/B"), u"A", u"B"},
#ifndef _WIN32
        {u"/A\\B", u"/", u"A\\B"},
        {u"/A/B\\C", u"/A", u"B\\C"},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParentVirtualPath(c.path), c.parent) << Show(c.path);
        EXPECT_EQ(LastComponent(c.path), c.last) << Show(c.path);
    }
    // The root already ends in a separator, so none is added: / and x give /x, not //x.
    EXPECT_EQ(ChildVirtualPath(VPath(u"/"), u"x"), VPath(u"/x"));
    EXPECT_EQ(ChildVirtualPath(VPath(u"/A"), u"x"), VPath(u"/A/x"));
    EXPECT_EQ(ChildVirtualPath(VPath(u"/A/B"), u"x y.txt"), VPath(u"/A/B/x y.txt"));
}

}  // namespace
