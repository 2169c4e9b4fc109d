/*
 * These tests follow an environment from raw block to answered lookup. Most build a snapshot by
 * hand from a literal block, wrap it in a resolver and compare a table of lookups; the Capture
 * tests take the real process environment and clock instead. Between the two stand tests of the
 * cached map, which compare pointers to show when two callers share one parsed environment. The
 * captures set their variable first and take the snapshot afterwards, since a snapshot keeps
 * answering with what it saw.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fixture.h"
#include "support/scoped_env.h"
#include "variables/environment_cache.h"
#include "variables/snapshot.h"

using namespace seedcraft;

namespace {

using namespace std::string_view_literals;

// `value` counts only when `found` is true; for a miss the table rows leave it empty and it is not
// compared.
struct Lookup {
    std::u16string name;
    bool found;
    std::u16string value;
};

// The output starts as "untouched", so a miss must leave it alone, and a variable set to nothing
// (found, value "") can be told from one that is not set.
void ExpectLookups(const VariableResolver& resolver, const std::vector<Lookup>& lookups) {
    for (const Lookup& l : lookups) {
        std::u16string value = u"untouched";
        EXPECT_EQ(resolver(l.name, value), l.found) << platform::WideToUtf8(l.name);
        EXPECT_EQ(platform::WideToUtf8(value), platform::WideToUtf8(l.found ? l.value : u"untouched"))
            << platform::WideToUtf8(l.name);
    }
}

TEST(EnvironmentBlock, ParsedByTheFirstEqualsSignFirstNameWins) {
    // The sv suffix keeps the embedded NULs; built from a plain pointer, the view would end after
    // "A=B=C".
    constexpr std::u16string_view block =
        u"A=B=C\0"
        u"FOO=\0"
        u"=C:=C:\\work\0"
        u"==hidden\0"
        u"NOEQUALS\0"
        u"Path=x\0"
        u"PATH=y\0"
        u"\u00C4rger=upper\0"
        u"\0"
        u"AFTER=end\0"sv;
    const SnapshotRef snapshot = test::SnapshotBuilder().EnvironmentBlock(block).Build();
    EXPECT_EQ(snapshot->environment->size(), 4u);
    ExpectLookups(MakeVariableResolver(snapshot), {
                                                      {u"A", true, u"B=C"},
                                                      {u"FOO", true, u""},
                                                      {u"foo", true, u""},
                                                      {u"Path", true, u"x"},
                                                      {u"PATH", true, u"x"},
                                                      {u"path", true, u"x"},
                                                      {u"\u00C4rger", true, u"upper"},
                                                      // Only A-Z fold.
                                                      {u"\u00E4rger", false, u""},
                                                      {u"\u00E4RGER", false, u""},
                                                      {u"", false, u""},
                                                      {u"=C:", false, u""},
                                                      {u"C:", false, u""},
                                                      {u"NOEQUALS", false, u""},
                                                      {u"A=B", false, u""},
                                                      // The block ends at its first empty string.
                                                      {u"AFTER", false, u""},
                                                      // Names are looked up exactly, without trimming.
                                                      {u" A", false, u""},
                                                      {u"A ", false, u""},
                                                  });
}

TEST(EnvironmentBlock, ShortAndUnterminatedBlocks) {
    EXPECT_TRUE(ParseEnvironmentBlock(u"").empty());
    EXPECT_TRUE(ParseEnvironmentBlock(u"\0"sv).empty());
    // Without a closing NUL the end of the view ends the entry, so the last variable is not lost.
    const EnvironmentMap unterminated = ParseEnvironmentBlock(u"X=1");
    ASSERT_EQ(unterminated.size(), 1u);
    EXPECT_EQ(unterminated.begin()->second, u"1");
}

TEST(Resolver, EmptyEnvironmentKnowsNoName) {
    const SnapshotRef snapshot = test::SnapshotBuilder().Build();
    ExpectLookups(MakeVariableResolver(snapshot), {{u"PATH", false, u""}});
    // A null snapshot is accepted and acts like an empty environment.
    ExpectLookups(MakeVariableResolver(nullptr), {{u"PATH", false, u""}});
}

TEST(Resolver, KeepsItsSnapshotAlive) {
    SnapshotRef snapshot = test::SnapshotBuilder().EnvironmentBlock(test::kBlock).Build();
    // The weak pointer watches without owning. The snapshot is then moved into the resolver,
    // because a reference left in this test would keep it alive and make the last check fail.
    const std::weak_ptr<const Snapshot> watch = snapshot;
    VariableResolver resolver = MakeVariableResolver(std::move(snapshot));
    VariableResolver copy = resolver;
    // Clearing the first resolver shows that its copy holds a share of its own.
    resolver = nullptr;
    ASSERT_FALSE(watch.expired());
    ExpectLookups(copy, {{u"username", true, u"ann"}});
    copy = nullptr;
    EXPECT_TRUE(watch.expired());
}

TEST(SharedEnvironmentMap, OneMapPerUnchangedBlock) {
    const std::u16string block(u"X=1\0\0"sv);
    const auto first = SharedEnvironmentMap(block);
    // Equal pointers are asked for here, not just equal contents: the second call must hand back
    // the same map.
    EXPECT_EQ(SharedEnvironmentMap(block), first);
    // One changed byte is a new environment.
    const auto changed = SharedEnvironmentMap(std::u16string(u"X=2\0\0"sv));
    EXPECT_NE(changed, first);
    // The block says X and the lookup x, so case folds in the map itself and not just in the
    // resolver.
    EXPECT_EQ(changed->at(u"x"), u"2");
    EXPECT_EQ(first->at(u"x"), u"1");
    // No block: an empty map, and the last block is still remembered.
    EXPECT_TRUE(SharedEnvironmentMap(std::nullopt)->empty());
    // Had the call without a block replaced the remembered one, this would parse anew and return
    // another pointer.
    EXPECT_EQ(SharedEnvironmentMap(std::u16string(u"X=2\0\0"sv)), changed);
}

// GoogleTest makes a new fixture object for each test, so each has its own env_.
class Capture : public ::testing::Test {
protected:
    test::ScopedEnv env_;
};

TEST_F(Capture, TakesTheProcessEnvironmentAndTheClock) {
    // The second "=" shows that a captured value, too, is split at the first one only.
    env_.Set("SEEDCRAFT_SNAPSHOT_TEST", "one=two");
    const auto before = std::chrono::system_clock::now();
    const SnapshotRef snapshot = CaptureSnapshot();
    const auto after = std::chrono::system_clock::now();

    ExpectLookups(MakeVariableResolver(snapshot), {{u"seedcraft_snapshot_test", true, u"one=two"}});

    // 100-ns intervals since 1601, the Unix epoch being 11644473600 s later.
    constexpr std::int64_t kEpoch = 11644473600LL * 10000000LL;
    const auto ticks = [](std::chrono::system_clock::time_point t) {
        // One microsecond is ten 100-ns intervals, so a second gives 1000000 * 10 = 10000000.
        return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count() * 10;
    };
    // The cast to a signed type comes before the subtraction, so a time before 1970 would turn
    // negative and fail the check instead of wrapping.
    const auto utc = static_cast<std::int64_t>(snapshot->utcNow) - kEpoch;
    // The coarse system clock may lag the precise one by a tick or two.
    constexpr std::int64_t kSlack = 10000000;
    // The slack of 10000000 intervals is one second on either side.
    EXPECT_GE(utc, ticks(before) - kSlack);
    EXPECT_LE(utc, ticks(after) + kSlack);

    const platform::LocalTime& t = snapshot->localTime;
    // Local time depends on the machine's time zone, so its fields are checked for their ranges
    // and not against the clock.
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.dayOfWeek <= 6);
    EXPECT_TRUE(t.hour <= 23 && t.minute <= 59 && t.second <= 59 && t.milliseconds <= 999);
}

TEST_F(Capture, UnchangedEnvironmentSharesOneMap) {
    env_.Set("SEEDCRAFT_SNAPSHOT_TEST", "first");
    const SnapshotRef a = CaptureSnapshot();
    const SnapshotRef b = CaptureSnapshot();
    // Each capture is a snapshot of its own with its own time; just the map is shared.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->environment, b->environment);

    env_.Set("SEEDCRAFT_SNAPSHOT_TEST", "second");
    const SnapshotRef c = CaptureSnapshot();
    EXPECT_NE(a->environment, c->environment);
    // The earlier snapshot still answers with what it captured.
    ExpectLookups(MakeVariableResolver(a), {{u"SEEDCRAFT_SNAPSHOT_TEST", true, u"first"}});
    ExpectLookups(MakeVariableResolver(c), {{u"SEEDCRAFT_SNAPSHOT_TEST", true, u"second"}});

    // A null value removes the variable, so the next lookup must miss rather than find an empty
    // string.
    env_.Set("SEEDCRAFT_SNAPSHOT_TEST", nullptr);
    const SnapshotRef d = CaptureSnapshot();
    ExpectLookups(MakeVariableResolver(d), {{u"SEEDCRAFT_SNAPSHOT_TEST", false, u""}});
    EXPECT_EQ(d->environment, CaptureSnapshot()->environment);
}

}  // namespace
