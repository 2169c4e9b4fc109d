// The registry is process-wide, so every test here uses keys of its own.
#include "tree/path_registry.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/snapshot_builder.h"
#include "support/virtual_path.h"

using namespace seedcraft;

namespace {

// The utcNow value acts as a label: a lookup that yields 1 or 20 shows which record it came from.
SnapshotRef NewSnapshot(std::uint64_t utcNow) { return test::SnapshotBuilder().UtcNow(utcNow).Build(); }

TEST(PathRegistry, KeysIgnoreOnlyAsciiCase) {
    RecordEntry(test::VPath(u"/RegCase/Ab"), u"/t/Ab", NewSnapshot(1));
    RecordEntry(test::VPath(u"/RegCase/\u00e4"), u"/t/ae", NewSnapshot(2));

    EXPECT_EQ(LookupTemplatePath(test::VPath(u"/regcase/aB")), u"/t/Ab");
    EXPECT_EQ(LookupTemplatePath(test::VPath(u"/REGCASE/AB")), u"/t/Ab");
    EXPECT_EQ(LookupTemplatePath(test::VPath(u"/RegCase/\u00e4")), u"/t/ae");
    // U+00C4 and U+00E4 differ by 0x20, just as ASCII cases do, so folding beyond A to Z would
    // find the entry recorded above.
    EXPECT_EQ(LookupTemplatePath(test::VPath(u"/RegCase/\u00c4")), u"");
    EXPECT_EQ(LookupSnapshot(test::VPath(u"/RegCase/\u00c4")), nullptr);
    ASSERT_NE(LookupSnapshot(test::VPath(u"/regcase/AB")), nullptr);
    EXPECT_EQ(LookupSnapshot(test::VPath(u"/regcase/AB"))->utcNow, 1u);
    // Keys match whole: the entry answers neither for its parent nor for its own path with a
    // separator appended.
    EXPECT_EQ(LookupTemplatePath(test::VPath(u"/RegCase")), u"");
    EXPECT_EQ(LookupTemplatePath(test::VPath(u"/RegCase/Ab/")), u"");
}

TEST(PathRegistry, ALaterRecordOverwritesAndReleasesTheOldSnapshot) {
    // A weak pointer watches without owning, so it expires exactly when the last strong reference
    // is gone.
    std::weak_ptr<const Snapshot> first;
    {
        SnapshotRef snapshot = NewSnapshot(10);
        first = snapshot;
        RecordEntry(test::VPath(u"/RegOverwrite/x"), u"/old/x", std::move(snapshot));
    }
    EXPECT_FALSE(first.expired()) << "the registry holds the snapshot";

    // The key differs only in case, so it must replace the entry; a second entry beside it would
    // keep the first snapshot alive.
    RecordEntry(test::VPath(u"/REGOVERWRITE/X"), u"/new/x", NewSnapshot(20));
    EXPECT_TRUE(first.expired()) << "the overwritten reference is released";
    EXPECT_EQ(LookupTemplatePath(test::VPath(u"/RegOverwrite/x")), u"/new/x");
    EXPECT_EQ(LookupSnapshot(test::VPath(u"/RegOverwrite/x"))->utcNow, 20u);
}

TEST(PathRegistry, LinkEntriesLiveApartFromTemplates) {
    RecordLinkEntry(test::VPath(u"/RegLink"));
    // Recording the same link twice must leave it a link.
    RecordLinkEntry(test::VPath(u"/RegLink"));
    EXPECT_TRUE(IsLinkEntry(test::VPath(u"/reglink")));
    EXPECT_EQ(LookupTemplatePath(test::VPath(u"/RegLink")), u"");
    EXPECT_EQ(LookupSnapshot(test::VPath(u"/RegLink")), nullptr);

    RecordEntry(test::VPath(u"/RegNotLink"), u"/t/n", NewSnapshot(3));
    EXPECT_FALSE(IsLinkEntry(test::VPath(u"/RegNotLink")));
}

}  // namespace
