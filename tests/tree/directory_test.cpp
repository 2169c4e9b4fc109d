/*
 * Checks folder enumeration and the natural name order of the platform layer. The enumeration
 * tests build a real temporary folder, gather the reported entries through Enumerate into a map,
 * and compare them with what was created or with what the single-file queries say about the same
 * path. The comparison tests need no files: they call CompareLogical on pairs of names in both
 * directions, and natively check the order over a whole list of awkward names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/temp_dir.h"

using namespace seedcraft;

namespace {

// Keeps one char per UTF-16 unit, so names beyond ASCII come out garbled; it serves only failure
// messages.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The map loses the order in which entries arrive, so no test here depends on it. A name reported
// twice fails the test through the result of emplace, which would otherwise drop the second entry
// unnoticed.
std::map<std::u16string, platform::DirEntry> Enumerate(const std::filesystem::path& folder,
                                                       platform::EnumerateResult& result) {
    std::map<std::u16string, platform::DirEntry> entries;
    result = platform::EnumerateDirectory(test::ToU16(folder), [&](const platform::DirEntry& entry) {
        EXPECT_TRUE(entries.emplace(entry.name, entry).second) << "twice: " << Narrow(entry.name);
    });
    return entries;
}

TEST(EnumerateDirectory, EmptyFolderIsListedWithOnlyItsDotEntries) {
    test::TempDir dir;
    platform::EnumerateResult result;
    const auto entries = Enumerate(dir.path(), result);
    EXPECT_EQ(result, platform::EnumerateResult::Listed);
    for (const auto& [name, entry] : entries) EXPECT_TRUE(name == u"." || name == u"..") << Narrow(name);
}

TEST(EnumerateDirectory, MissingFolderOrFileFails) {
    test::TempDir dir;
    const auto file = dir.Write("plain.txt", "x");
    // Three ways to fail: nothing at the path, a file where a folder is needed, and a missing
    // parent.
    for (const auto& path : {dir / "missing", file, dir / "missing" / "deeper"}) {
        platform::EnumerateResult result;
        const auto entries = Enumerate(path, result);
        EXPECT_EQ(result, platform::EnumerateResult::Failed) << path;
        EXPECT_TRUE(entries.empty()) << path;
    }
}

TEST(EnumerateDirectory, EntriesCarryAttributesSizesAndTimes) {
    test::TempDir dir;
    dir.Write("plain.txt", "hello");
    const auto locked = dir.Write("locked.txt", "abc");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    dir.MakeDir("Sub");
    // The emoji lies outside the basic plane and takes two UTF-16 units, so the name checks
    // surrogate pairs as well as an accented letter.
    dir.Write(std::filesystem::path(u"caf\u00e9 \U0001F600.txt"), "");

    platform::EnumerateResult result;
    const auto entries = Enumerate(dir.path(), result);
    ASSERT_EQ(result, platform::EnumerateResult::Listed);
    ASSERT_EQ(entries.count(u"plain.txt"), 1u);
    ASSERT_EQ(entries.count(u"locked.txt"), 1u);
    ASSERT_EQ(entries.count(u"Sub"), 1u);
    EXPECT_EQ(entries.count(u"caf\u00e9 \U0001F600.txt"), 1u);

    const platform::DirEntry& plain = entries.at(u"plain.txt");
    EXPECT_EQ(plain.size, 5u);
    // The mask joins the two bits tested on the next lines, 0x1 on the locked file and 0x10 on the
    // folder; a plain file has neither.
    EXPECT_EQ(plain.attributes & 0x11u, 0u);
    EXPECT_NE(entries.at(u"locked.txt").attributes & 0x1u, 0u);
    EXPECT_NE(entries.at(u"Sub").attributes & 0x10u, 0u);
    EXPECT_EQ(entries.at(u"Sub").size, 0u);

    for (const char16_t* name : {u"plain.txt", u"locked.txt", u"Sub"}) {
        const std::u16string path = test::ToU16(dir.path()) + platform::kPathSeparator + name;
        EXPECT_EQ(entries.at(name).attributes, platform::FileAttributes(path)) << Narrow(name);
        const auto times = platform::GetFileTimes(path);
        ASSERT_TRUE(times.has_value());
        EXPECT_EQ(entries.at(name).times.creation, times->creation) << Narrow(name);
        EXPECT_EQ(entries.at(name).times.lastWrite, times->lastWrite) << Narrow(name);
        EXPECT_EQ(entries.at(name).times.lastAccess, times->lastAccess) << Narrow(name);
    }
}

#ifndef _WIN32
TEST(EnumerateDirectory, NativeDotNamesAreHiddenAndLinksShowTheirTarget) {
    test::TempDir dir;
    dir.Write(".hidden", "");
    dir.MakeDir("target");
    std::filesystem::create_directory_symlink(dir / "target", dir / "link");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");

    platform::EnumerateResult result;
    const auto entries = Enumerate(dir.path(), result);
    ASSERT_EQ(result, platform::EnumerateResult::Listed);
    EXPECT_EQ(entries.at(u".hidden").attributes, 0x2u);
    // The link takes the attributes of the folder it leads to. The dangling one has no target to
    // ask, yet must still be listed.
    EXPECT_EQ(entries.at(u"link").attributes, 0x10u);
    EXPECT_EQ(entries.at(u"dangling").attributes, 0x80u);
}
#endif

// Only the sign of a comparison has a meaning, so results are reduced to -1, 0 or 1 before they
// are checked.
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

TEST(CompareLogical, DigitRunsByValueAndCaseIgnored) {
    struct Case {
        std::u16string a, b;
        int expected;
    };
    // In x100y against x99z the runs 100 and 99 decide before y and z are reached, so the first
    // name is the greater.
    for (const Case& c : {
             Case{u"9 a.txt", u"10 b.txt", -1},
             Case{u"10 b.txt", u"Alpha.txt", -1},
             Case{u"9 a.txt", u"Alpha.txt", -1},
             Case{u"file2", u"file10", -1},
             Case{u"file10", u"File2", 1},
             Case{u"abc", u"ABD", -1},
             Case{u"x100y", u"x99z", 1},
             Case{u"a", u"ab", -1},
             Case{u"", u"a", -1},
             Case{u"same", u"same", 0},
#ifndef _WIN32
             // Runs longer than any machine integer still compare by value.
             Case{u"12345678901234567890123", u"12345678901234567890124", -1},
             Case{u"99999999999999999999999", u"100000000000000000000000", -1},
             Case{u"a007", u"a7", -1},
#endif
         }) {
        EXPECT_EQ(Sign(platform::CompareLogical(c.a, c.b)), c.expected) << Narrow(c.a) << " vs " << Narrow(c.b);
        EXPECT_EQ(Sign(platform::CompareLogical(c.b, c.a)), -c.expected) << Narrow(c.b) << " vs " << Narrow(c.a);
    }
}

#ifndef _WIN32
// Our own order must be total and consistent, or std::stable_sort misbehaves.
TEST(CompareLogical, NativeOrderIsTotal) {
    // Includes names that differ only in case (a, A) or in leading zeros (a1, a01, a001), which a
    // plain comparison by value would call equal.
    const std::vector<std::u16string> names = {u"a",     u"A",    u"a1",   u"a01",  u"a001", u"a1b",  u"a10",
                                               u"a9",    u"b",    u"B2",   u"b02",  u"_x",   u"[x",   u"x y",
                                               u"x.y",   u"0",    u"00",   u"",     u"1 a",  u"01 a", u"\u00e9",
                                               u"\u00c9", u"10.2", u"10.10", u"z9z9", u"z10z1"};
    for (const auto& a : names) {
        EXPECT_EQ(platform::CompareLogical(a, a), 0);
        for (const auto& b : names) {
            if (a == b) continue;
            EXPECT_NE(platform::CompareLogical(a, b), 0) << Narrow(a) << " vs " << Narrow(b);
            EXPECT_EQ(Sign(platform::CompareLogical(a, b)), -Sign(platform::CompareLogical(b, a)));
            for (const auto& c : names) {
                // Transitivity over every triple: a before b and b before c must put a before c.
                if (platform::CompareLogical(a, b) < 0 && platform::CompareLogical(b, c) < 0) {
                    EXPECT_LT(platform::CompareLogical(a, c), 0) << Narrow(a) << " < " << Narrow(b) << " < " << Narrow(c);
                }
            }
        }
    }
}
#endif

}  // namespace
