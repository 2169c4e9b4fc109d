// The registry is process-wide, so every test here uses keys of its own.
#include <gtest/gtest.h>

#include <memory>

#include "tree/path_registry.h"

namespace {

SnapshotRef NewSnapshot(std::uint64_t utcNow) {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->utcNow = utcNow;
    return snapshot;
}

TEST(PathRegistry, KeysIgnoreOnlyAsciiCase) {
    RecordEntry(u"\\RegCase\\Ab", u"/t/Ab", NewSnapshot(1));
    RecordEntry(u"\\RegCase\\\u00e4", u"/t/ae", NewSnapshot(2));

    EXPECT_EQ(LookupTemplatePath(u"\\regcase\\aB"), u"/t/Ab");
    EXPECT_EQ(LookupTemplatePath(u"\\REGCASE\\AB"), u"/t/Ab");
    EXPECT_EQ(LookupTemplatePath(u"\\RegCase\\\u00e4"), u"/t/ae");
    EXPECT_EQ(LookupTemplatePath(u"\\RegCase\\\u00c4"), u"");
    EXPECT_EQ(LookupSnapshot(u"\\RegCase\\\u00c4"), nullptr);
    ASSERT_NE(LookupSnapshot(u"\\regcase\\AB"), nullptr);
    EXPECT_EQ(LookupSnapshot(u"\\regcase\\AB")->utcNow, 1u);
    EXPECT_EQ(LookupTemplatePath(u"\\RegCase"), u"");
    EXPECT_EQ(LookupTemplatePath(u"\\RegCase\\Ab\\"), u"");
}

TEST(PathRegistry, ALaterRecordOverwritesAndReleasesTheOldSnapshot) {
    std::weak_ptr<const Snapshot> first;
    {
        SnapshotRef snapshot = NewSnapshot(10);
        first = snapshot;
        RecordEntry(u"\\RegOverwrite\\x", u"/old/x", std::move(snapshot));
    }
    EXPECT_FALSE(first.expired()) << "the registry holds the snapshot";

    RecordEntry(u"\\REGOVERWRITE\\X", u"/new/x", NewSnapshot(20));
    EXPECT_TRUE(first.expired()) << "the overwritten reference is released";
    EXPECT_EQ(LookupTemplatePath(u"\\RegOverwrite\\x"), u"/new/x");
    EXPECT_EQ(LookupSnapshot(u"\\RegOverwrite\\x")->utcNow, 20u);
}

TEST(PathRegistry, LinkEntriesLiveApartFromTemplates) {
    RecordLinkEntry(u"\\RegLink");
    RecordLinkEntry(u"\\RegLink");
    EXPECT_TRUE(IsLinkEntry(u"\\reglink"));
    EXPECT_EQ(LookupTemplatePath(u"\\RegLink"), u"");
    EXPECT_EQ(LookupSnapshot(u"\\RegLink"), nullptr);

    RecordEntry(u"\\RegNotLink", u"/t/n", NewSnapshot(3));
    EXPECT_FALSE(IsLinkEntry(u"\\RegNotLink"));
}

}  // namespace
