// Folder listings through the exported find calls of a private plug-in copy,
// whose Templates folder and Seedcraft.ini sit beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "platform/platform.h"
#include "support/plugin_loader.h"
#include "support/sandbox.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/time_zone.h"
#include "support/virtual_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

// File times count units of 100 nanoseconds, so one second is ten million of them.
constexpr std::uint64_t kSecond = 10000000;
// Natively every row carries its Unix mode, flagged in the attributes.
#ifdef _WIN32
constexpr std::uint32_t kModeFlag = 0;
#else
constexpr std::uint32_t kModeFlag = kAttrUnixMode;
#endif

// Cuts each unit down to one char, which keeps ASCII names readable. It serves failure messages
// only; comparisons use the full UTF-16 names.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
std::u16string NameOf(const FindDataW& record) { return WideName(record); }

// The outcome of one complete run of find calls. The error has a meaning only when ok is false,
// and the rows keep the order in which the plug-in delivered them, which some tests rely on.
struct Listing {
    bool ok = false;
    std::uint32_t error = 0;
    std::vector<FindDataW> rows;

    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (const FindDataW& row : rows) names.push_back(NameOf(row));
        return names;
    }
    // The result points into rows, so it is valid only while this Listing lives and its rows stay
    // unchanged. Null means that no row has exactly this name; case counts.
    const FindDataW* Find(const std::u16string& name) const {
        for (const FindDataW& row : rows) {
            if (NameOf(row) == name) return &row;
        }
        return nullptr;
    }
};

// Fills a record with a fixed nonzero pattern. Comparing it with a second such record shows
// whether a call wrote to it, and a field the plug-in forgets to set does not pass for a zero.
FindDataW Garbage() {
    FindDataW record;
    std::memset(&record, 0xA5, sizeof record);
    return record;
}

// A test lays out templates and settings on disk, then calls List, which drives the plug-in as a
// host would: find first, find next until it stops, close. Settings may be rewritten between two
// listings of one test, and the later listing is expected to follow them.
class FindCalls : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test calls through exports
    // that were not loaded.
    void SetUp() override { ASSERT_TRUE(plugin->ok()); }

    std::filesystem::path Templates() const { return box.templates(); }
    std::filesystem::path Template(const std::filesystem::path& relative) const { return Templates() / relative; }
    void Ini(const std::string& text) const { box.WriteConfig(text); }

    Listing List(const std::u16string& path) const {
        Listing listing;
        FindDataW record = Garbage();
        const HostHandle handle = plugin->findFirstW()(reinterpret_cast<const HostWideChar*>(path.c_str()), &record);
        if (handle == kInvalidHostHandle) {
            // The code is read directly after the failed call, because a later system call could
            // replace it.
            listing.error = platform::GetLastErrorCode();
            const FindDataW untouched = Garbage();
            EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0) << "record written on failure";
            return listing;
        }
        listing.ok = true;
        // The first call already delivers a row, so it is stored before the loop asks for more.
        // Starting with the loop would lose it.
        listing.rows.push_back(record);
        while (plugin->findNextW()(handle, &record) == 1) listing.rows.push_back(record);
        EXPECT_EQ(plugin->findClose()(handle), 0);
        return listing;
    }

    // No per-user configuration may interfere: the per-user folder is empty.
    test::Sandbox box;
    // The reference and the pointer below lead into box, so box must stay declared above them:
    // members are initialised in the order of their declaration.
    const test::TempDir& dir = box.dir();
    const test::LoadedPlugin* plugin = &box.plugin();
    // Natively the listed times are local wall-clock times; in UTC they equal the files' own.
    test::TimeZone utc{"UTC"};
};

// Takes the write permission from owner, group and others alike and leaves the other permissions
// as they were.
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

// Compares rows with what the platform layer reports for the same files, so the test needs no
// fixed attributes or times. The one intended difference is the read-only attribute, which a
// template may have on disk but its row must not show.
TEST_F(FindCalls, RowsCarryTheTemplatesFactsWithoutReadOnly) {
    Ini("[Templates]\nShowLinkToTemplatesDir=Open templates\n");
    MarkReadOnly(dir.Write(Template("01 Letter.docx"), "hello"));
    const auto secret = dir.Write(Template(".secret.txt"), "");
#ifdef _WIN32
    SetFileAttributesW(secret.c_str(), FILE_ATTRIBUTE_HIDDEN);
#endif
    dir.MakeDir(Template("Sub"));

    const Listing listing = List(test::VPath(u"/"));
    ASSERT_TRUE(listing.ok);
    // Three templates and the link, which comes last.
    ASSERT_EQ(listing.rows.size(), 4u);
    struct Expected {
        std::u16string shown;
        std::filesystem::path onDisk;
        std::uint32_t mustHave, mustNotHave;
        std::uint32_t size;
    };
    for (const Expected& e : {Expected{u"Letter.docx", Template("01 Letter.docx"), 0, kAttrReadOnly, 5},
                              // Natively the leading dot is the file's own and stays.
                              Expected{platform::kWindows ? u"secret.txt" : u".secret.txt", secret, kAttrHidden,
                                       kAttrReadOnly, 0},
                              Expected{u"Sub", Template("Sub"), kAttrDirectory, kAttrReadOnly, 0}}) {
        const FindDataW* row = listing.Find(e.shown);
        ASSERT_NE(row, nullptr) << Narrow(e.shown);
        const std::u16string path = test::ToU16(e.onDisk);
        // The expected value is derived from the disk: the read-only bit is cleared and the mode
        // flag added. The mustHave and mustNotHave masks are checked separately, since a bit
        // missing on both sides, such as hidden, would pass this comparison unnoticed.
        EXPECT_EQ(row->dwFileAttributes, (platform::FileAttributes(path) & ~kAttrReadOnly) | kModeFlag)
            << Narrow(e.shown);
        EXPECT_EQ(row->dwFileAttributes & e.mustHave, e.mustHave) << Narrow(e.shown);
        EXPECT_EQ(row->dwFileAttributes & e.mustNotHave, 0u) << Narrow(e.shown);
        EXPECT_EQ(row->nFileSizeLow, e.size) << Narrow(e.shown);
        EXPECT_EQ(row->cAlternateFileName[0], 0);
        ExpectTimes(*row, *platform::GetFileTimes(path), e.shown);
    }
    // The file on disk must still be read-only. Otherwise the missing bit in its row would prove
    // nothing.
    EXPECT_NE(platform::FileAttributes(test::ToU16(Template("01 Letter.docx"))) & kAttrReadOnly, 0u);

    const FindDataW& link = listing.rows.back();
    EXPECT_EQ(NameOf(link), u"Open templates");
    EXPECT_EQ(link.dwFileAttributes, kAttrNormal | kModeFlag);
    EXPECT_EQ(link.nFileSizeLow | link.nFileSizeHigh, 0u);
    // The link has no file of its own, so it borrows the times of the Templates folder.
    ExpectTimes(link, *platform::GetFileTimes(test::ToU16(Templates())), u"link");
}

#ifndef _WIN32
// Takes file times and sets them with whole-second precision. The array order is fixed by
// utimensat: access first, then modification. The assertion leaves only this function when it
// fails; the calling test goes on.
void SetTimes(const std::filesystem::path& path, std::uint64_t lastAccess, std::uint64_t lastWrite) {
    // The distance from 1601 to 1970 in file time units. For kSummerUtc the difference is
    // 17198352000000000, which divided by kSecond gives 1719835200 Unix seconds.
    constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;
    const auto toTimespec = [](std::uint64_t t) {
        return timespec{static_cast<time_t>((t - kUnixEpoch) / kSecond), 0};
    };
    const timespec times[2] = {toTimespec(lastAccess), toTimespec(lastWrite)};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A host on Linux shows the mode it finds in dwReserved0 and the times as
// they stand, as local wall-clock times: the same file must read the same as
// in the host's normal panel, summer and winter alike.
TEST_F(FindCalls, NativelyRowsCarryTheirModeAndLocalWallClockTimes) {
    Ini("[Templates]\nShowLinkToTemplatesDir=Link\n");
    // 100-nanosecond units since 1601, worked out by hand from the dates.
    constexpr std::uint64_t kSummerUtc = 133643088000000000ull;     // 2024-07-01 12:00:00Z
    // Two hours ahead of UTC in summer: 7200 seconds, or 72000000000 units more than kSummerUtc.
    // The winter pair differs by one hour, 36000000000 units.
    constexpr std::uint64_t kSummerBerlin = 133643160000000000ull;  // 2024-07-01 14:00:00 in Berlin
    constexpr std::uint64_t kWinterUtc = 133775280000000000ull;     // 2024-12-01 12:00:00Z
    constexpr std::uint64_t kWinterBerlin = 133775316000000000ull;  // 2024-12-01 13:00:00 in Berlin
    struct Case {
        const char* onDisk;
        std::u16string shown;
        bool folder;
        std::filesystem::perms perms;
        std::uint32_t mode;
        std::uint64_t lastAccess, lastWrite, shownAccess, shownWrite;
    };
    using P = std::filesystem::perms;
    // The two files have one time in summer and the other in winter, so the offset must be chosen
    // for each timestamp by its own date. One offset for the whole row, or the one valid today,
    // would fail. The modes join file type and permissions in octal: 0100640 is a regular file
    // with 640, and 040750 a folder with 750.
    const Case cases[] = {
        {"01 Summer.txt", u"Summer.txt", false, P::owner_read | P::owner_write | P::group_read, 0100640, kWinterUtc,
         kSummerUtc, kWinterBerlin, kSummerBerlin},
        {"Winter.txt", u"Winter.txt", false, P::owner_read | P::group_read | P::others_read, 0100444, kSummerUtc,
         kWinterUtc, kSummerBerlin, kWinterBerlin},
        {"Sub", u"Sub", true, P::owner_all | P::group_read | P::group_exec, 040750, kWinterUtc, kWinterUtc,
         kWinterBerlin, kWinterBerlin},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path =
            c.folder ? dir.MakeDir(Template(c.onDisk)) : dir.Write(Template(c.onDisk), "");
        std::filesystem::permissions(path, c.perms, std::filesystem::perm_options::replace);
        // The times are set last, because creating and writing the file would stamp it with the
        // current time.
        SetTimes(path, c.lastAccess, c.lastWrite);
    }
    // Gives the Templates folder mode 711, which must reappear in the link's row: 0120000 for a
    // symbolic link plus 0711 makes the 0120711 expected below.
    std::filesystem::permissions(Templates(), P::owner_all | P::group_exec | P::others_exec,
                                 std::filesystem::perm_options::replace);

    // Replaces the fixture's UTC for the rest of this test. It must be in place before the
    // listing, which is where the times are converted.
    const test::TimeZone berlin("Europe/Berlin");
    const Listing listing = List(test::VPath(u"/"));
    ASSERT_TRUE(listing.ok);
    for (const Case& c : cases) {
        const FindDataW* row = listing.Find(c.shown);
        ASSERT_NE(row, nullptr) << c.onDisk;
        EXPECT_NE(row->dwFileAttributes & kAttrUnixMode, 0u) << c.onDisk;
        EXPECT_EQ(row->dwReserved0, c.mode) << c.onDisk;
        EXPECT_EQ(Time(row->ftLastWriteTime), c.shownWrite) << c.onDisk;
        EXPECT_EQ(Time(row->ftLastAccessTime), c.shownAccess) << c.onDisk;
    }
    const FindDataW* link = listing.Find(u"Link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->dwFileAttributes, kAttrNormal | kAttrUnixMode);
    EXPECT_EQ(link->dwReserved0, 0120711u) << "a link, or the host lists it as a folder";
}
#endif

TEST_F(FindCalls, CurrentTimeStampsEveryRowWithTheListingsMoment) {
    Ini("[Templates]\nShowLinkToTemplatesDir=Link\nSetTimestampsToCurrentTime=yes\n");
    dir.Write(Template("a.txt"), "");
    dir.MakeDir(Template("b"));
    // The moment of the listing must fall between these two readings, with two seconds of slack on
    // either side.
    const std::uint64_t before = platform::UtcNowFileTime();
    const Listing listing = List(test::VPath(u"/"));
    const std::uint64_t after = platform::UtcNowFileTime();
    ASSERT_EQ(listing.rows.size(), 3u);
    // One value is the yardstick for all three times of all rows. Exact equality shows that the
    // clock is read once per listing and not once per row.
    const std::uint64_t t0 = Time(listing.rows[0].ftCreationTime);
    EXPECT_GE(t0 + 2 * kSecond, before);
    EXPECT_LE(t0, after + 2 * kSecond);
    for (const FindDataW& row : listing.rows) {
        EXPECT_EQ(Time(row.ftCreationTime), t0) << Narrow(NameOf(row));
        EXPECT_EQ(Time(row.ftLastAccessTime), t0) << Narrow(NameOf(row));
        EXPECT_EQ(Time(row.ftLastWriteTime), t0) << Narrow(NameOf(row));
    }
}

// Numbers in front of a name compare by value, so "9 a.txt" comes before "10 b.txt", although
// plain text order would put "10" first. Names without a number follow. The timestamps carry that
// order to a host that sorts by date, newest first.
TEST_F(FindCalls, OrderingSortsNaturallyByNameOnDiskInOneSecondSteps) {
    for (const char* name : {"10 b.txt", "Alpha.txt", "9 a.txt"}) dir.Write(Template(name), "");
    struct Case {
        std::string ini;
        std::vector<std::u16string> expected;
    };
    // "5 Link" sorts before "9 a.txt" and is then shown as "Link". Sorted by its shown name it
    // would not come first.
    for (const Case& c : {Case{"[Templates]\nUseTimestampsToIndicateOrdering=1\n", {u"a.txt", u"b.txt", u"Alpha.txt"}},
                          // The link is sorted by its configured text, hidden digits included.
                          Case{"[Templates]\nUseTimestampsToIndicateOrdering=1\nShowLinkToTemplatesDir=5 Link\n",
                               {u"Link", u"a.txt", u"b.txt", u"Alpha.txt"}}}) {
        Ini(c.ini);
        const std::uint64_t before = platform::UtcNowFileTime();
        const Listing listing = List(test::VPath(u"/"));
        const std::uint64_t after = platform::UtcNowFileTime();
        ASSERT_EQ(listing.Names(), c.expected) << c.ini;
        const std::uint64_t t0 = Time(listing.rows[0].ftLastWriteTime);
        EXPECT_GE(t0 + 2 * kSecond, before);
        EXPECT_LE(t0, after + 2 * kSecond);
        for (std::size_t i = 0; i < listing.rows.size(); ++i) {
            const FindDataW& row = listing.rows[i];
            // Row 0 has the full time and row 3 is three seconds older. The expected time depends
            // on the position alone, so files and the link follow the same rule.
            EXPECT_EQ(Time(row.ftCreationTime), t0 - i * kSecond) << i;
            EXPECT_EQ(Time(row.ftLastAccessTime), t0 - i * kSecond) << i;
            EXPECT_EQ(Time(row.ftLastWriteTime), t0 - i * kSecond) << i;
        }
    }
}

TEST_F(FindCalls, TheLinkEntryIsNamedLikeTemplatesOrLeftOut) {
    // Shown as "Templates", this folder takes the name that the first two links ask for. The clash
    // is found regardless of case, so "templates" becomes "templates (2)" and keeps its own
    // spelling.
    dir.MakeDir(Template("01 Templates"));
    const test::ScopedEnv linkVar("SC_E2E_LINKVAR", "x/y:z");
    struct Case {
        std::string link;
        std::u16string expected;  // empty: no link entry
    };
    // A forbidden character typed into the setting drops the link, while one that arrives through
    // an environment variable turns into a space: "x/y:z" gives "x y z". The leading "01 " is
    // hidden as it is for templates, but $PARENT_FOLDER_NAME stays as written.
    for (const Case& c : {Case{"Templates", u"Templates (2)"}, Case{"templates", u"templates (2)"},
                          Case{"a/b", u""}, Case{"a:b", u""}, Case{"x|y", u""}, Case{"what?", u""},
                          Case{"%SC_E2E_LINKVAR%", u"x y z"},
                          Case{"01 Back to $PARENT_FOLDER_NAME", u"Back to $PARENT_FOLDER_NAME"}}) {
        Ini("[Templates]\nShowLinkToTemplatesDir=" + c.link + "\n");
        const Listing listing = List(test::VPath(u"/"));
        ASSERT_TRUE(listing.ok) << c.link;
        std::vector<std::u16string> expected = {u"Templates"};
        if (!c.expected.empty()) expected.push_back(c.expected);
        EXPECT_EQ(listing.Names(), expected) << c.link;
        if (!c.expected.empty()) {
            EXPECT_EQ(listing.rows.back().dwFileAttributes, kAttrNormal | kModeFlag) << c.link;
            // The link leads nowhere inside the virtual folder.
            const Listing inside = List(test::VPath(u"/") + c.expected);
            EXPECT_FALSE(inside.ok) << c.link;
            EXPECT_EQ(inside.error, kErrorNoMoreFiles) << c.link;
        }
    }
}

TEST_F(FindCalls, AMissingTemplatesFolderIsPathNotFoundEvenWithALink) {
    // This call deletes a folder only if it is empty, so it must come before a template is added.
    std::filesystem::remove(Templates());
    Ini("[Templates]\nShowLinkToTemplatesDir=Link\n");
    for (const std::u16string& root : {test::VPath(u"/"), std::u16string(), test::VPath(u"//")}) {
        const Listing listing = List(root);
        EXPECT_FALSE(listing.ok);
        EXPECT_EQ(listing.error, kErrorPathNotFound);
    }
    // Only the root reports the missing folder. A path below it gets the same answer as a name
    // that does not exist.
    const Listing below = List(test::VPath(u"/Link"));
    EXPECT_FALSE(below.ok);
    EXPECT_EQ(below.error, kErrorNoMoreFiles);
}

TEST_F(FindCalls, EmptyMissingAndFilePathsEndInNoMoreFiles) {
    dir.MakeDir(Template("Empty"));
    dir.Write(Template("Letter.txt"), "x");
    // An empty folder, a missing one, a file and a path leading through a file cannot be told
    // apart by the error. The last path names an existing template but lacks the leading
    // separator, so it is not found either.
    for (const std::u16string& path :
         {test::VPath(u"/Empty"), test::VPath(u"/Empty/"), test::VPath(u"/Nope"), test::VPath(u"/Nope/Deeper"),
          test::VPath(u"/Letter.txt"), test::VPath(u"/Letter.txt/x"), std::u16string(u"Letter.txt")}) {
        const Listing listing = List(path);
        EXPECT_FALSE(listing.ok) << Narrow(path);
        EXPECT_EQ(listing.error, kErrorNoMoreFiles) << Narrow(path);
    }
}

TEST_F(FindCalls, AnEmptyRootShowsOnlyTheLinkIfOneIsConfigured) {
    // An empty relative path stands for the Templates folder itself, which must exist here: a
    // missing one would give the path-not-found error instead.
    dir.MakeDir(Template(""));
    const Listing bare = List(test::VPath(u"/"));
    EXPECT_FALSE(bare.ok);
    EXPECT_EQ(bare.error, kErrorNoMoreFiles);

    Ini("[Templates]\nShowLinkToTemplatesDir=Link\n");
    const Listing linked = List(test::VPath(u"/"));
    ASSERT_TRUE(linked.ok);
    EXPECT_EQ(linked.Names(), std::vector<std::u16string>{u"Link"});
}

// Reaching the end does not release the handle. It can be asked again and still has to be closed
// once. A null handle gets zero from both calls.
TEST_F(FindCalls, FindNextAfterTheEndKeepsReturningZeroAndLeavesTheRecord) {
    dir.Write(Template("a.txt"), "");
    FindDataW record = Garbage();
    const HostHandle handle =
        plugin->findFirstW()(reinterpret_cast<const HostWideChar*>(test::VPath(u"/").c_str()), &record);
    ASSERT_NE(handle, kInvalidHostHandle);
    EXPECT_EQ(NameOf(record), u"a.txt");
    for (int i = 0; i < 3; ++i) {
        // A fresh pattern on each round, so a write by any of the three calls would show.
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
    for (const Case& c : {Case{test::VPath(u"/Projects/Drafts"), {u"Drafts notes.txt", u"plan.txt"}},
                          Case{test::VPath(u"/projects/DRAFTS/"), {u"DRAFTS notes.txt", u"plan.txt"}},
                          Case{test::VPath(u"/Projects"), {u"Drafts", u"other.txt"}}}) {
        Listing listing = List(c.path);
        ASSERT_TRUE(listing.ok) << Narrow(c.path);
        std::vector<std::u16string> names = listing.Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << Narrow(c.path);
    }
}

// 300 times x is cut to 259. In the other name 258 times y is followed by an emoji of two units,
// at places 259 and 260. The cut would fall between them, so the whole pair goes, and the z after
// it, leaving 258.
TEST_F(FindCalls, LongNamesAreCutTo259UnitsWithoutSplittingAPair) {
    const std::string x300(300, 'x'), y258(258, 'y');
    test::ScopedEnv env;
    // Common file systems do not accept names this long, so the folders on disk carry short
    // variable names that grow only when the plug-in expands them.
    env.Set("SC_E2E_X300", x300);
    env.Set("SC_E2E_Y258", y258);
    dir.Write(Template("%SC_E2E_X300%/deep.txt"), "");
    dir.Write(Template(std::filesystem::path(u"%SC_E2E_Y258%\U0001F600z")) / "inner.txt", "");
    const std::u16string x259(259, u'x'), y258u(258, u'y');

    // Deep first: the cut names are the registry keys the root listing made.
    EXPECT_EQ(List(test::VPath(u"/") + x259).Names(), std::vector<std::u16string>{u"deep.txt"});
    EXPECT_EQ(List(test::VPath(u"/") + y258u).Names(), std::vector<std::u16string>{u"inner.txt"});

    Listing root = List(test::VPath(u"/"));
    std::vector<std::u16string> names = root.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{x259, y258u}));
    // The name field holds 260 units, so index 259 is the last and must be left for the
    // terminating zero.
    for (const FindDataW& row : root.rows) EXPECT_EQ(row.cFileName[259], 0);
}

}  // namespace
