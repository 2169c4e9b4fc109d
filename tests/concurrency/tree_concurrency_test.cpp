// Several threads list folders, resolve deep paths that no listing has
// recorded yet and look entries up, all at once; the registry's one lock
// must keep that free of races and deadlocks.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/temp_dir.h"
#include "support/virtual_path.h"
#include "tree/listing.h"
#include "tree/order_number.h"
#include "tree/path_registry.h"

using namespace seedcraft;

namespace {

std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

TEST(TreeConcurrency, ListingResolvingAndLookingUpAtOnce) {
    constexpr int kTrees = 24;
    constexpr int kThreads = 4;
    test::TempDir dir;
    Settings settings;
    settings.TemplatesPath = test::ToU16(dir / "T");
    settings.ShowLinkToTemplatesDir = u"Link";
    // Each tree is three levels deep, with a time variable so listings differ.
    for (int t = 0; t < kTrees; ++t) {
        const std::string top = "T/0" + std::to_string(t) + " Tree" + std::to_string(t);
        dir.Write(top + "/Mid/Leaf $ss.txt", "");
        dir.Write(top + "/Mid/Deep/file.txt", "");
        dir.Write(top + "/note.txt", "");
    }

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id) {
        threads.emplace_back([&, id] {
            for (int round = 0; round < kTrees; ++round) {
                const int t = (round * (id + 1) + id) % kTrees;
                const std::u16string tree = test::VPath(u"/Tree") + Number(t);
                // Deep and possibly unrecorded: lists the root, the tree and Mid on the way.
                const std::u16string deep = tree + test::VPath(u"/Mid/Deep/file.txt");
                if (ResolveTemplatePath(deep, settings).empty()) ++failures;

                std::vector<ListingRow> rows;
                if (!ListFolder(id % 2 == 0 ? test::VPath(u"/") : tree + test::VPath(u"/Mid"), settings, rows) ||
                    rows.empty())
                    ++failures;

                if (LookupTemplatePath(tree + test::VPath(u"/note.txt")).empty()) ++failures;
                const SnapshotRef snapshot = LookupSnapshot(deep);
                if (snapshot == nullptr || snapshot->utcNow == 0) ++failures;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(IsLinkEntry(test::VPath(u"/link")));
}

}  // namespace

namespace {

// Two listings of the root over template folders in opposite orders, and a
// reader in between: every row it reads is one listing's, its template the
// first of its sources and the other folder's file the one it hides.
TEST(TreeConcurrency, AReaderSeesOneListingsTemplateWithItsOwnSources) {
    test::TempDir dir;
    dir.Write("A/Racing pair.txt", "");
    dir.Write("B/Racing pair.txt", "");
    const std::u16string a = test::ToU16(dir / "A");
    const std::u16string b = test::ToU16(dir / "B");
    Settings aFirst;
    aFirst.TemplatesPath = a;
    aFirst.MoreTemplates = {{u"B", b}};
    Settings bFirst;
    bFirst.TemplatesPath = b;
    bFirst.MoreTemplates = {{u"A", a}};
    const std::u16string key = test::VPath(u"/Racing pair.txt");

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> mixed{0};
    std::thread reader([&] {
        while (!done.load()) {
            const std::optional<RecordedEntry> row = LookupRecordedEntry(key);
            if (!row) continue;
            ++reads;
            const MergedSources& sources = row->sources;
            const bool whole = sources.backing.size() == 1 && sources.backing.front().path == row->templatePath &&
                               sources.shadowed.size() == 1 && sources.shadowed.front().path != row->templatePath;
            if (!whole) ++mixed;
        }
    });
    std::vector<std::thread> listings;
    for (const Settings* settings : {&aFirst, &bFirst}) {
        listings.emplace_back([settings] {
            for (int round = 0; round < 300; ++round) {
                std::vector<ListingRow> rows;
                ListFolder(test::VPath(u"/"), *settings, rows);
            }
        });
    }
    for (std::thread& listing : listings) listing.join();
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(mixed.load(), 0) << "of " << reads.load() << " reads";
}

// The places of names without a number are worked out by whichever host
// thread asks first; every thread sees the same.
TEST(TreeConcurrency, PlacesOfUnnumberedNamesAskedAtOnce) {
    std::vector<std::u16string> owned;
    for (int i = 0; i < 500; ++i) owned.push_back(u"Note " + Number(499 - i));
    owned.push_back(u"7 Seven");
    const std::vector<std::u16string_view> names(owned.begin(), owned.end());
    const std::vector<AuthorsPlace> places = AuthorsPlaces(names);
    std::vector<std::vector<std::optional<std::int32_t>>> seen(4);
    std::vector<std::thread> threads;
    for (auto& mine : seen) {
        threads.emplace_back([&places, &mine] {
            for (const AuthorsPlace& place : places) mine.push_back(place.Value());
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& mine : seen) EXPECT_EQ(mine, seen.front());
    EXPECT_EQ(seen.front().front(), 507);  // "Note 499", the last of 500 after 7
    EXPECT_EQ(seen.front().back(), 7);
}

}  // namespace
