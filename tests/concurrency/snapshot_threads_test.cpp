#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/scoped_env.h"
#include "variables/environment_cache.h"
#include "variables/expand.h"
#include "variables/snapshot.h"

using namespace seedcraft;

namespace {

using namespace std::string_view_literals;

// Captures race on the shared environment map; resolvers and their copies
// move between threads while others expand with them.
TEST(SnapshotThreads, CaptureResolveAndReleaseConcurrently) {
    const test::ScopedEnv shared("SEEDCRAFT_THREADS_TEST", "shared");
    const VariableResolver first = MakeVariableResolver(CaptureSnapshot());

    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const SnapshotRef snapshot = CaptureSnapshot();
                VariableResolver mine = MakeVariableResolver(snapshot);
                VariableResolver borrowed = first;
                const std::u16string a =
                    ExpandVariables(u"%seedcraft_threads_test%", MomentOf(*snapshot), u"", mine, true);
                const std::u16string b =
                    ExpandVariables(u"%SEEDCRAFT_THREADS_TEST%", MomentOf(*snapshot), u"", borrowed, false);
                if (a != u"shared" || b != u"shared") ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

// Environments that keep changing: each thread flips between two blocks, so
// the shared map is looked up and replaced at the same time.
TEST(SnapshotThreads, ChangingEnvironmentNeverMixesMaps) {
    // The sv suffix keeps the embedded NULs; built from a plain pointer, the string would stop at
    // the first one.
    const std::u16string blocks[2] = {std::u16string(u"WHICH=zero\0\0"sv), std::u16string(u"WHICH=one\0\0"sv)};
    const std::u16string expected[2] = {u"zero", u"one"};
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Neighbouring threads are out of step: in round 0 thread 0 asks for "zero" and
                // thread 1 for "one", so the requests for the two blocks compete.
                const int which = (round + t) % 2;
                const auto map = SharedEnvironmentMap(blocks[which]);
                const auto found = map->find(u"which");
                if (found == map->end() || found->second != expected[which]) ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
