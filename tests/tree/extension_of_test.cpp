// Which extension decides whether an entry's contents are expanded.
#include <gtest/gtest.h>

#include "tree/virtual_path.h"
#include "support/virtual_path.h"

using namespace seedcraft;

namespace {

// The result keeps its dot, so "/trail." gives "." while "/README" gives an empty text. Text
// before the last separator never counts, which is why the dot in "/dir.d/README" is passed over.
// A leading dot does count, so ".editorconfig" is an extension as a whole.
TEST(ExtensionOf, TextFromTheLastDotOfTheLastComponent) {
    struct Case {
        std::u16string path, expected;
    };
    const Case cases[] = {
        {test::VPath(u"/Offer.docx"), u".docx"},
        {test::VPath(u"/a/archive.tar.gz"), u".gz"},
        {test::VPath(u"/.editorconfig"), u".editorconfig"},
        {test::VPath(u"/README"), u""},
        {test::VPath(u"/dir.d/README"), u""},
        {u"\\dir.d/README", u""},
        {u"x.md", u".md"},
        {test::VPath(u"/trail."), u"."},
        {test::VPath(u"/"), u""},
        {u"", u""},
#ifndef _WIN32
        {u"/a.b\\c", u".b\\c"},  // a backslash belongs to the name
        {u"/x\\y.md", u".md"},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionOf(c.path), c.expected);
    }
}

}  // namespace
