// ListFolder and ResolveTemplatePath against real folders. The registry is
// process-wide, so each test keeps its virtual paths below a top folder
// named after its own temporary folder.
#include "tree/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/virtual_path.h"
#include "tree/path_registry.h"

using namespace seedcraft;

namespace {

constexpr char16_t kSep = platform::kPathSeparator;
// Natively every row carries its Unix mode; Windows has none.
#ifdef _WIN32
constexpr bool kNative = false;
#else
constexpr bool kNative = true;
#endif

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Builds a templates folder T inside the temporary folder and keeps each test's files in a folder
// named top below it. Files are made through InTop, while Virtual and OnDisk spell the same place
// as a listing key and as a disk path, so a test can name both what it asks for and what it
// expects.
class ListingTest : public ::testing::Test {
protected:
    ListingTest() : top(test::ToU16(dir.path().filename())) {
        dir.MakeDir("T");
        settings.TemplatesPath = test::ToU16(dir / "T");
        // Expansion and digit hiding stay on, as by default.
    }

    std::filesystem::path InTop(const std::filesystem::path& relative) const { return dir / "T" / top_path() / relative; }
    std::filesystem::path top_path() const { return test::FromU16(top); }
    // The argument is empty for the top folder itself, or starts with a separator; nothing is
    // inserted between the two parts.
    std::u16string Virtual(const std::u16string& below) const { return test::VPath(u"/") + top + below; }
    std::u16string OnDisk(const std::u16string& below) const { return settings.TemplatesPath + kSep + top + below; }

    // Must stay ahead of top: members are initialized in declaration order, and top is taken from
    // this folder's name.
    test::TempDir dir;
    std::u16string top;
    Settings settings;
};

TEST_F(ListingTest, ResolvingAnUnrecordedDeepPathListsEachLevel) {
    dir.Write(InTop("sib1.txt"), "");
    dir.Write(InTop("01 Mid/sib2.txt"), "");
    dir.Write(InTop("01 Mid/Leaf/x.txt"), "x");
    // Shows that nothing is recorded yet; otherwise the call below could be answered from the
    // registry without listing.
    ASSERT_EQ(LookupTemplatePath(Virtual(test::VPath(u"/Mid"))), u"");

    // Asked for by display name and in another case: mid stands for 01 Mid, whose digits are
    // hidden, and the answer has the spelling on disk.
    const std::u16string found = ResolveTemplatePath(Virtual(test::VPath(u"/mid/LEAF/x.txt")), settings);
    EXPECT_EQ(found, OnDisk(std::u16string{kSep} + u"01 Mid" + kSep + u"Leaf" + kSep + u"x.txt"));

    // Every level on the way was listed whole and recorded.
    EXPECT_EQ(LookupTemplatePath(Virtual(u"")), OnDisk(u""));
    // The siblings are not on the path asked for, so only a listing of the whole folder could have
    // recorded them.
    EXPECT_EQ(LookupTemplatePath(Virtual(test::VPath(u"/sib1.txt"))), OnDisk(std::u16string{kSep} + u"sib1.txt"));
    EXPECT_EQ(LookupTemplatePath(Virtual(test::VPath(u"/Mid/sib2.txt"))),
              OnDisk(std::u16string{kSep} + u"01 Mid" + kSep + u"sib2.txt"));
    EXPECT_NE(LookupSnapshot(Virtual(test::VPath(u"/Mid/Leaf/x.txt"))), nullptr);
    // A recorded path resolves without listing again, to what was recorded.
    EXPECT_EQ(ResolveTemplatePath(Virtual(test::VPath(u"/Mid/Leaf/x.txt")), settings), found);
}

TEST_F(ListingTest, PathsNoListingProducesResolveToNothing) {
    dir.Write(InTop("a.txt"), "");
    // A missing name, a path below a missing name, a path below a file, and a path with no leading
    // separator.
    for (const std::u16string& path : {Virtual(test::VPath(u"/Nope")), Virtual(test::VPath(u"/Nope/Deeper/x")),
                                       Virtual(test::VPath(u"/a.txt/x")), std::u16string(u"NoBackslash")}) {
        EXPECT_EQ(ResolveTemplatePath(path, settings), u"") << Narrow(path);
        std::vector<ListingRow> rows;
        EXPECT_FALSE(ListFolder(path, settings, rows)) << Narrow(path);
        EXPECT_TRUE(rows.empty());
    }
    std::vector<ListingRow> rows;
    EXPECT_FALSE(ListFolder(Virtual(test::VPath(u"/a.txt")), settings, rows)) << "a file is not a folder";
}

TEST_F(ListingTest, ThousandsOfComponentsDoNotExhaustTheStack) {
    // With 20,000 components, a resolver that called itself once for each would need as many stack
    // frames. The top folder is not created here, so the result is empty.
    std::u16string path = Virtual(u"");
    for (int i = 0; i < 20000; ++i) path += test::VPath(u"/x");
    EXPECT_EQ(ResolveTemplatePath(path, settings), u"");
}

TEST(ResolveRoot, IsTheTemplatesPathUnchecked) {
    Settings settings;
    // The root comes back as set, without a look at the disk; that the folder is missing shows
    // only when it is listed.
    settings.TemplatesPath = u"no such folder anywhere";
    EXPECT_EQ(ResolveTemplatePath(test::VPath(u"/"), settings), settings.TemplatesPath);
    EXPECT_EQ(ResolveTemplatePath(u"", settings), settings.TemplatesPath);
    std::vector<ListingRow> rows;
    EXPECT_FALSE(ListFolder(test::VPath(u"/"), settings, rows));
    settings.TemplatesPath.clear();
    EXPECT_FALSE(ListFolder(test::VPath(u"/"), settings, rows));
}

TEST_F(ListingTest, TheLinkEntryIsRecordedApartAndResolvesToNothing) {
    dir.MakeDir(InTop(""));
    // An unusual mode, 0750, so that the link's mode below must come from this folder and is
    // unlikely to be a default that happens to match.
    std::filesystem::permissions(
        dir / "T",
        std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec,
        std::filesystem::perm_options::replace);
    // This test lists the shared root, so the link's name carries top to keep its registry key
    // apart from other tests.
    settings.ShowLinkToTemplatesDir = u"Link " + top;
    std::vector<ListingRow> rows;
    ASSERT_TRUE(ListFolder(test::VPath(u"/"), settings, rows));
    ASSERT_FALSE(rows.empty());
    const ListingRow& link = rows.back();
    EXPECT_EQ(link.name, settings.ShowLinkToTemplatesDir);
    EXPECT_EQ(link.templateName, settings.ShowLinkToTemplatesDir);
    EXPECT_EQ(link.templatePath, u"");
    EXPECT_EQ(link.attributes, platform::kAttributeNormal);
    // Octal 0120000 is the Unix file type of a symbolic link, and 750 the permissions set above.
    EXPECT_EQ(link.unixMode, kNative ? 0120750u : 0u) << "a link with the templates folder's permissions";

    // Spelled with a small l where the setting has a capital, so the link must be found whatever
    // the case.
    const std::u16string key = test::VPath(u"/link ") + top;
    EXPECT_TRUE(IsLinkEntry(key));
    EXPECT_EQ(LookupTemplatePath(key), u"");
    EXPECT_EQ(ResolveTemplatePath(key, settings), u"");
    EXPECT_EQ(rows.front().name, top);
}

TEST_F(ListingTest, LongNamesAreCutWholeAndRecordedUnderTheCut) {
    // Names on disk cannot be this long; expansion makes them so.
    const std::u16string x300(300, u'x'), y258(258, u'y');
    test::ScopedEnv env;
    env.Set("SC_TREE_X300", std::string(x300.begin(), x300.end()));
    env.Set("SC_TREE_Y258", std::string(y258.begin(), y258.end()));
    // The two names differ only in the unit after 300 x's, so once cut to 259 units they are the
    // same.
    dir.MakeDir(InTop("%SC_TREE_X300%a"));
    dir.MakeDir(InTop("%SC_TREE_X300%b"));
    // Here 258 y's come before the emoji, which fills units 258 and 259. A cut at 259 would keep
    // half of it, so the name ends one unit earlier, at 258.
    dir.Write(InTop(std::filesystem::path(u"%SC_TREE_Y258%\U0001F600.txt")), "");

    std::vector<ListingRow> rows;
    ASSERT_TRUE(ListFolder(Virtual(u""), settings, rows));
    ASSERT_EQ(rows.size(), 3u);
    const std::u16string x259 = x300.substr(0, 259);
    std::vector<const ListingRow*> longX;
    for (const ListingRow& row : rows) {
        const std::u16string& name = row.name;
        if (row.templateName.find(u"Y258") != std::u16string::npos) {
            EXPECT_EQ(name, y258) << "the pair at units 258-259 is not split";
            EXPECT_EQ(LookupTemplatePath(Virtual(test::VPath(u"/") + y258)), row.templatePath);
        } else {
            EXPECT_EQ(name, x259);
            longX.push_back(&row);
        }
    }
    // Distinct before the cut, one key after it: the later row wins.
    ASSERT_EQ(longX.size(), 2u);
    EXPECT_EQ(LookupTemplatePath(Virtual(test::VPath(u"/") + x259)), longX[1]->templatePath);
}

TEST_F(ListingTest, RowsKeepDiskFactsButNotReadOnly) {
    const auto file = dir.Write(InTop("02 Report $YYYY.txt"), "12345");
    std::filesystem::permissions(
        file,
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read,
        std::filesystem::perm_options::replace);
    std::vector<ListingRow> rows;
    ASSERT_TRUE(ListFolder(Virtual(u""), settings, rows));
    ASSERT_EQ(rows.size(), 1u);
    const ListingRow& row = rows[0];
    const std::u16string onDisk = test::ToU16(file);
    // Makes sure the file really is read-only on disk, or the next check would prove nothing.
    EXPECT_NE(platform::FileAttributes(onDisk) & platform::kAttributeReadOnly, 0u);
    EXPECT_EQ(row.attributes, platform::FileAttributes(onDisk) & ~platform::kAttributeReadOnly);
    EXPECT_EQ(row.unixMode, kNative ? 0100444u : 0u) << "the mode shows read-only even though the attribute does not";
    EXPECT_EQ(row.size, 5u);
    EXPECT_EQ(row.templateName, u"02 Report $YYYY.txt");
    EXPECT_EQ(row.templatePath, onDisk);
    const std::u16string& name = row.name;
    EXPECT_EQ(name.substr(0, 7), u"Report ");
    // The year comes from the current date, so only the length is compared, which any year of four
    // digits meets.
    EXPECT_EQ(name.size(), std::u16string(u"Report 2024.txt").size());
    const auto times = platform::GetFileTimes(onDisk);
    ASSERT_TRUE(times.has_value());
    EXPECT_EQ(row.times.lastWrite, times->lastWrite);
    EXPECT_EQ(row.times.creation, times->creation);
}

// Many rows, in whatever order the folder gives them: the order is the
// natural order of the names on disk.
TEST_F(ListingTest, OrderingIsAStableNaturalSortOfTheFoldersOrder) {
    for (int i = 1; i <= 60; ++i) {
        dir.Write(InTop("item " + std::to_string(i) + ".txt"), "");
        // Equal but for case: a second file natively, the same one under Windows.
        if (i % 10 == 0) dir.Write(InTop("Item " + std::to_string(i) + ".txt"), "");
    }
    // By number, not by text ("item 10" after "item 9", where text would put
    // it before "item 2"). Natively names equal but for case still tie and
    // fall back to their code units: the capital first.
    std::vector<std::u16string> expected;
    for (int i = 1; i <= 60; ++i) {
        const std::string number = std::to_string(i);
        const std::u16string name = u"tem " + std::u16string(number.begin(), number.end()) + u".txt";
#ifndef _WIN32
        if (i % 10 == 0) expected.push_back(u"I" + name);
#endif
        expected.push_back(u"i" + name);
    }
    // With this on, the write times carry the order: each row must be exactly 10,000,000 units
    // earlier than the one before it, whatever the files' real times.
    settings.UseTimestampsToIndicateOrdering = true;
    std::vector<ListingRow> rows;
    ASSERT_TRUE(ListFolder(Virtual(u""), settings, rows));
    std::vector<std::u16string> names;
    for (const ListingRow& row : rows) names.push_back(row.templateName);
    EXPECT_EQ(names, expected);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i - 1].times.lastWrite - rows[i].times.lastWrite,
                  10000000u);
        // Each row still carries its own template.
        EXPECT_EQ(rows[i].templatePath, OnDisk(std::u16string{kSep} + rows[i].templateName));
    }
}

}  // namespace
