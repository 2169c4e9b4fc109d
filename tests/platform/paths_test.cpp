// Where a path is cut and when two names on disk are one: "/" and "\" both
// separate under Windows, only "/" natively; Windows ignores the case of
// A-Z in names, natively a name is its exact characters.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/paths.h"

using namespace seedcraft;

namespace {

struct NameCase {
    std::u16string_view path;
    std::u16string_view windowsName;
    std::u16string_view nativeName;
};

constexpr NameCase kNames[] = {
    {u"C:\\Work\\Report.docx", u"Report.docx", u"C:\\Work\\Report.docx"},
    {u"/home/ada/Report.docx", u"Report.docx", u"Report.docx"},
    {u"C:\\Work/mixed\\Report.docx", u"Report.docx", u"mixed\\Report.docx"},
    {u"Report.docx", u"Report.docx", u"Report.docx"},
    {u"folder/", u"", u""},
    {u"", u"", u""},
};

TEST(Paths, TheNameIsWhatFollowsTheLastSeparator) {
    for (const NameCase& c : kNames) {
        const std::u16string_view expected = platform::kWindows ? c.windowsName : c.nativeName;
        EXPECT_TRUE(platform::FileNameOf(c.path) == expected) << std::string(c.path.begin(), c.path.end());
    }
    EXPECT_TRUE(platform::IsPathSeparator(u'/'));
    EXPECT_EQ(platform::IsPathSeparator(u'\\'), platform::kWindows);
    EXPECT_FALSE(platform::IsPathSeparator(u':'));
}

struct SameCase {
    std::u16string_view a;
    std::u16string_view b;
    bool onWindows;
    bool natively;
};

constexpr SameCase kSame[] = {
    {u"Report.docx", u"Report.docx", true, true},
    {u"Report.docx", u"REPORT.DOCX", true, false},
    // Only A-Z fold, on every platform: no locale decides.
    {u"\u00c4rger.txt", u"\u00e4rger.txt", false, false},
    {u"Report.docx", u"Report.doc", false, false},
};

TEST(Paths, NamesOnDiskCompareAsTheFileSystemDoes) {
    for (const SameCase& c : kSame) {
        EXPECT_EQ(platform::SameFileName(c.a, c.b), platform::kWindows ? c.onWindows : c.natively)
            << std::string(c.a.begin(), c.a.end());
    }
}

}  // namespace
