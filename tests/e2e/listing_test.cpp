// Folder listings through the exported find calls of a private plug-in copy,
// whose Templates folder and Seedcraft.ini sit beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/plugin_loader.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr std::uint64_t kSecond = 10000000;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
std::u16string NameOf(const FindDataW& record) { return WideName(record); }

struct Listing {
    bool ok = false;
    std::uint32_t error = 0;
    std::vector<FindDataW> rows;

    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (const FindDataW& row : rows) names.push_back(NameOf(row));
        return names;
    }
    const FindDataW* Find(const std::u16string& name) const {
        for (const FindDataW& row : rows) {
            if (NameOf(row) == name) return &row;
        }
        return nullptr;
    }
};

FindDataW Garbage() {
    FindDataW record;
    std::memset(&record, 0xA5, sizeof record);
    return record;
}

class FindCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // No per-user configuration may interfere: the per-user folder is empty.
        const std::string user = dir.MakeDir("user").string();
        test::SetEnv("APPDATA", user.c_str());
#ifndef _WIN32
        test::SetEnv("XDG_CONFIG_HOME", user.c_str());
#endif
        plugin = std::make_unique<test::LoadedPlugin>(test::LoadedPlugin::CopyInto(dir / "plugin"));
        ASSERT_TRUE(plugin->ok());
    }

    std::filesystem::path Templates() const { return dir / "plugin" / "Templates"; }
    std::filesystem::path Template(const std::filesystem::path& relative) const { return Templates() / relative; }
    void Ini(const std::string& text) const { dir.Write("plugin/Seedcraft.ini", text); }

    Listing List(const std::u16string& path) const {
        Listing listing;
        FindDataW record = Garbage();
        const HostHandle handle = plugin->findFirstW()(reinterpret_cast<const HostWideChar*>(path.c_str()), &record);
        if (handle == kInvalidHostHandle) {
            listing.error = platform::GetLastErrorCode();
            const FindDataW untouched = Garbage();
            EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0) << "record written on failure";
            return listing;
        }
        listing.ok = true;
        listing.rows.push_back(record);
        while (plugin->findNextW()(handle, &record) == 1) listing.rows.push_back(record);
        EXPECT_EQ(plugin->findClose()(handle), 0);
        return listing;
    }

    test::TempDir dir;
    std::unique_ptr<test::LoadedPlugin> plugin;
};

void MarkReadOnly(const std::filesystem::path& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
}

std::uint64_t Time(const HostFileTime& time) { return FileTimeToU64(time); }

void ExpectTimes(const FindDataW& row, const platform::FileTimes& times, const std::u16string& name) {
    EXPECT_EQ(Time(row.ftCreationTime), times.creation) << Narrow(name);
    EXPECT_EQ(Time(row.ftLastAccessTime), times.lastAccess) << Narrow(name);
    EXPECT_EQ(Time(row.ftLastWriteTime), times.lastWrite) << Narrow(name);
}

TEST_F(FindCalls, RowsCarryTheTemplatesFactsWithoutReadOnly) {
    Ini("[Templates]\nShowLinkToTemplatesDir=Open templates\n");
    MarkReadOnly(dir.Write(Template("01 Letter.docx"), "hello"));
    const auto secret = dir.Write(Template(".secret.txt"), "");
#ifdef _WIN32
    SetFileAttributesW(secret.c_str(), FILE_ATTRIBUTE_HIDDEN);
#endif
    dir.MakeDir(Template("Sub"));

    const Listing listing = List(u"\\");
    ASSERT_TRUE(listing.ok);
    ASSERT_EQ(listing.rows.size(), 4u);
    struct Expected {
        std::u16string shown;
        std::filesystem::path onDisk;
        std::uint32_t mustHave, mustNotHave;
        std::uint32_t size;
    };
    for (const Expected& e : {Expected{u"Letter.docx", Template("01 Letter.docx"), 0, kAttrReadOnly, 5},
                              Expected{u"secret.txt", secret, kAttrHidden, kAttrReadOnly, 0},
                              Expected{u"Sub", Template("Sub"), kAttrDirectory, kAttrReadOnly, 0}}) {
        const FindDataW* row = listing.Find(e.shown);
        ASSERT_NE(row, nullptr) << Narrow(e.shown);
        const std::u16string path = test::ToU16(e.onDisk);
        EXPECT_EQ(row->dwFileAttributes, platform::FileAttributes(path) & ~kAttrReadOnly) << Narrow(e.shown);
        EXPECT_EQ(row->dwFileAttributes & e.mustHave, e.mustHave) << Narrow(e.shown);
        EXPECT_EQ(row->dwFileAttributes & e.mustNotHave, 0u) << Narrow(e.shown);
        EXPECT_EQ(row->nFileSizeLow, e.size) << Narrow(e.shown);
        EXPECT_EQ(row->cAlternateFileName[0], 0);
        ExpectTimes(*row, *platform::GetFileTimes(path), e.shown);
    }
    EXPECT_NE(platform::FileAttributes(test::ToU16(Template("01 Letter.docx"))) & kAttrReadOnly, 0u);

    const FindDataW& link = listing.rows.back();
    EXPECT_EQ(NameOf(link), u"Open templates");
    EXPECT_EQ(link.dwFileAttributes, kAttrNormal);
    EXPECT_EQ(link.nFileSizeLow | link.nFileSizeHigh, 0u);
    ExpectTimes(link, *platform::GetFileTimes(test::ToU16(Templates())), u"link");
}

TEST_F(FindCalls, CurrentTimeStampsEveryRowWithTheListingsMoment) {
    Ini("[Templates]\nShowLinkToTemplatesDir=Link\nSetTimestampsToCurrentTime=yes\n");
    dir.Write(Template("a.txt"), "");
    dir.MakeDir(Template("b"));
    const std::uint64_t before = platform::UtcNowFileTime();
    const Listing listing = List(u"\\");
    const std::uint64_t after = platform::UtcNowFileTime();
    ASSERT_EQ(listing.rows.size(), 3u);
    const std::uint64_t t0 = Time(listing.rows[0].ftCreationTime);
    EXPECT_GE(t0 + 2 * kSecond, before);
    EXPECT_LE(t0, after + 2 * kSecond);
    for (const FindDataW& row : listing.rows) {
        EXPECT_EQ(Time(row.ftCreationTime), t0) << Narrow(NameOf(row));
        EXPECT_EQ(Time(row.ftLastAccessTime), t0) << Narrow(NameOf(row));
        EXPECT_EQ(Time(row.ftLastWriteTime), t0) << Narrow(NameOf(row));
    }
}

TEST_F(FindCalls, OrderingSortsNaturallyByNameOnDiskInOneSecondSteps) {
    for (const char* name : {"10 b.txt", "Alpha.txt", "9 a.txt"}) dir.Write(Template(name), "");
    struct Case {
        std::string ini;
        std::vector<std::u16string> expected;
    };
    for (const Case& c : {Case{"[Templates]\nUseTimestampsToIndicateOrdering=1\n", {u"a.txt", u"b.txt", u"Alpha.txt"}},
                          // The link is sorted by its configured text, hidden digits included.
                          Case{"[Templates]\nUseTimestampsToIndicateOrdering=1\nShowLinkToTemplatesDir=5 Link\n",
                               {u"Link", u"a.txt", u"b.txt", u"Alpha.txt"}}}) {
        Ini(c.ini);
        const std::uint64_t before = platform::UtcNowFileTime();
        const Listing listing = List(u"\\");
        const std::uint64_t after = platform::UtcNowFileTime();
        ASSERT_EQ(listing.Names(), c.expected) << c.ini;
        const std::uint64_t t0 = Time(listing.rows[0].ftLastWriteTime);
        EXPECT_GE(t0 + 2 * kSecond, before);
        EXPECT_LE(t0, after + 2 * kSecond);
        for (std::size_t i = 0; i < listing.rows.size(); ++i) {
            const FindDataW& row = listing.rows[i];
            EXPECT_EQ(Time(row.ftCreationTime), t0 - i * kSecond) << i;
            EXPECT_EQ(Time(row.ftLastAccessTime), t0 - i * kSecond) << i;
            EXPECT_EQ(Time(row.ftLastWriteTime), t0 - i * kSecond) << i;
        }
    }
}

TEST_F(FindCalls, TheLinkEntryIsNamedLikeTemplatesOrLeftOut) {
    dir.MakeDir(Template("01 Templates"));
    test::SetEnv("SC_E2E_LINKVAR", "x/y:z");
    struct Case {
        std::string link;
        std::u16string expected;  // empty: no link entry
    };
    for (const Case& c : {Case{"Templates", u"Templates (2)"}, Case{"templates", u"templates (2)"},
                          Case{"a/b", u""}, Case{"a:b", u""}, Case{"x|y", u""}, Case{"what?", u""},
                          Case{"%SC_E2E_LINKVAR%", u"x y z"},
                          Case{"01 Back to $PARENT_FOLDER_NAME", u"Back to $PARENT_FOLDER_NAME"}}) {
        Ini("[Templates]\nShowLinkToTemplatesDir=" + c.link + "\n");
        const Listing listing = List(u"\\");
        ASSERT_TRUE(listing.ok) << c.link;
        std::vector<std::u16string> expected = {u"Templates"};
        if (!c.expected.empty()) expected.push_back(c.expected);
        EXPECT_EQ(listing.Names(), expected) << c.link;
        if (!c.expected.empty()) {
            EXPECT_EQ(listing.rows.back().dwFileAttributes, kAttrNormal) << c.link;
            // The link leads nowhere inside the virtual folder.
            const Listing inside = List(u"\\" + c.expected);
            EXPECT_FALSE(inside.ok) << c.link;
            EXPECT_EQ(inside.error, kErrorNoMoreFiles) << c.link;
        }
    }
    test::SetEnv("SC_E2E_LINKVAR", nullptr);
}

TEST_F(FindCalls, AMissingTemplatesFolderIsPathNotFoundEvenWithALink) {
    Ini("[Templates]\nShowLinkToTemplatesDir=Link\n");
    for (const char16_t* root : {u"\\", u"", u"\\\\"}) {
        const Listing listing = List(root);
        EXPECT_FALSE(listing.ok);
        EXPECT_EQ(listing.error, kErrorPathNotFound);
    }
    const Listing below = List(u"\\Link");
    EXPECT_FALSE(below.ok);
    EXPECT_EQ(below.error, kErrorNoMoreFiles);
}

TEST_F(FindCalls, EmptyMissingAndFilePathsEndInNoMoreFiles) {
    dir.MakeDir(Template("Empty"));
    dir.Write(Template("Letter.txt"), "x");
    for (const char16_t* path : {u"\\Empty", u"\\Empty\\", u"\\Nope", u"\\Nope\\Deeper", u"\\Letter.txt",
                                 u"\\Letter.txt\\x", u"Letter.txt"}) {
        const Listing listing = List(path);
        EXPECT_FALSE(listing.ok) << Narrow(path);
        EXPECT_EQ(listing.error, kErrorNoMoreFiles) << Narrow(path);
    }
}

TEST_F(FindCalls, AnEmptyRootShowsOnlyTheLinkIfOneIsConfigured) {
    dir.MakeDir(Template(""));
    const Listing bare = List(u"\\");
    EXPECT_FALSE(bare.ok);
    EXPECT_EQ(bare.error, kErrorNoMoreFiles);

    Ini("[Templates]\nShowLinkToTemplatesDir=Link\n");
    const Listing linked = List(u"\\");
    ASSERT_TRUE(linked.ok);
    EXPECT_EQ(linked.Names(), std::vector<std::u16string>{u"Link"});
}

TEST_F(FindCalls, FindNextAfterTheEndKeepsReturningZeroAndLeavesTheRecord) {
    dir.Write(Template("a.txt"), "");
    FindDataW record = Garbage();
    const HostHandle handle = plugin->findFirstW()(reinterpret_cast<const HostWideChar*>(u"\\"), &record);
    ASSERT_NE(handle, kInvalidHostHandle);
    EXPECT_EQ(NameOf(record), u"a.txt");
    for (int i = 0; i < 3; ++i) {
        FindDataW after = Garbage();
        EXPECT_EQ(plugin->findNextW()(handle, &after), 0);
        const FindDataW untouched = Garbage();
        EXPECT_EQ(std::memcmp(&after, &untouched, sizeof after), 0);
    }
    EXPECT_EQ(plugin->findClose()(handle), 0);
    EXPECT_EQ(plugin->findNextW()(nullptr, &record), 0);
    EXPECT_EQ(plugin->findClose()(nullptr), 0);
}

TEST_F(FindCalls, AnUnrecordedDeepPathIsFoundByListingEachLevel) {
    dir.Write(Template("01 Projects/02 Drafts/$PARENT_FOLDER_NAME notes.txt"), "");
    dir.Write(Template("01 Projects/02 Drafts/plan.txt"), "");
    dir.Write(Template("01 Projects/other.txt"), "");
    struct Case {
        std::u16string path;
        std::vector<std::u16string> expected;
    };
    // The first listing this copy ever does is the deep one.
    for (const Case& c : {Case{u"\\Projects\\Drafts", {u"Drafts notes.txt", u"plan.txt"}},
                          Case{u"\\projects\\DRAFTS\\", {u"DRAFTS notes.txt", u"plan.txt"}},
                          Case{u"\\Projects", {u"Drafts", u"other.txt"}}}) {
        Listing listing = List(c.path);
        ASSERT_TRUE(listing.ok) << Narrow(c.path);
        std::vector<std::u16string> names = listing.Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << Narrow(c.path);
    }
}

TEST_F(FindCalls, LongNamesAreCutTo259UnitsWithoutSplittingAPair) {
    const std::string x300(300, 'x'), y258(258, 'y');
    test::SetEnv("SC_E2E_X300", x300.c_str());
    test::SetEnv("SC_E2E_Y258", y258.c_str());
    dir.Write(Template("%SC_E2E_X300%/deep.txt"), "");
    dir.Write(Template(std::filesystem::path(u"%SC_E2E_Y258%\U0001F600z")) / "inner.txt", "");
    const std::u16string x259(259, u'x'), y258u(258, u'y');

    // Deep first: the cut names are the registry keys the root listing made.
    EXPECT_EQ(List(u"\\" + x259).Names(), std::vector<std::u16string>{u"deep.txt"});
    EXPECT_EQ(List(u"\\" + y258u).Names(), std::vector<std::u16string>{u"inner.txt"});

    Listing root = List(u"\\");
    std::vector<std::u16string> names = root.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{x259, y258u}));
    for (const FindDataW& row : root.rows) EXPECT_EQ(row.cFileName[259], 0);
    test::SetEnv("SC_E2E_X300", nullptr);
    test::SetEnv("SC_E2E_Y258", nullptr);
}

}  // namespace
