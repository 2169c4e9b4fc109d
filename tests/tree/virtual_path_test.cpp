#include <gtest/gtest.h>

#include <string>

#include "tree/virtual_path.h"

namespace {

TEST(VirtualPath, NormalizeStripsOnlyTrailingBackslashes) {
    struct Case {
        const char16_t* input;
        std::u16string expected;
    };
    for (const Case& c : {Case{nullptr, u"\\"}, Case{u"", u"\\"}, Case{u"\\", u"\\"}, Case{u"\\\\\\\\", u"\\"},
                          Case{u"\\A\\B\\\\", u"\\A\\B"}, Case{u"\\A/", u"\\A/"}, Case{u"\\a\\\\b", u"\\a\\\\b"},
                          Case{u"\\.\\..", u"\\.\\.."}, Case{u"A", u"A"}, Case{u"\\Ab\\cD", u"\\Ab\\cD"}}) {
        EXPECT_EQ(NormalizeVirtualPath(c.input), c.expected)
            << (c.input != nullptr ? std::string(c.input, c.input + std::u16string(c.input).size()) : "null");
    }
}

TEST(VirtualPath, ParentLastComponentAndChild) {
    struct Case {
        std::u16string path, parent, last;
    };
    for (const Case& c : {Case{u"\\A", u"\\", u"A"}, Case{u"\\A\\B", u"\\A", u"B"}, Case{u"A", u"\\", u"A"},
                          Case{u"\\", u"\\", u""}, Case{u"\\A\\B\\C", u"\\A\\B", u"C"}, Case{u"A\\B", u"A", u"B"}}) {
        EXPECT_EQ(ParentVirtualPath(c.path), c.parent) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(LastComponent(c.path), c.last) << std::string(c.path.begin(), c.path.end());
    }
    EXPECT_EQ(ChildVirtualPath(u"\\", u"x"), u"\\x");
    EXPECT_EQ(ChildVirtualPath(u"\\A", u"x"), u"\\A\\x");
    EXPECT_EQ(ChildVirtualPath(u"\\A\\B", u"x y.txt"), u"\\A\\B\\x y.txt");
}

}  // namespace
