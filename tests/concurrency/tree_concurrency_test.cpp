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
