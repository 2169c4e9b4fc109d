// The registry only grows while the plug-in is loaded, which may be for
// weeks: newly recorded paths must stay cheap, and snapshots must share the
// environment instead of each holding a copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "soak/registry_soak.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

using namespace seedcraft;

namespace {

long Listings() {
    const char* text = std::getenv("SEEDCRAFT_SOAK_LISTINGS");
    const long listings = text != nullptr ? std::atol(text) : 0;
#ifdef _WIN32
    // Each listing costs a millisecond or more under Wine.
    return listings > 0 ? listings : 2000;
#else
    // 100,000 take over a minute under AddressSanitizer; scripts/bench.sh
    // runs that many in the release build.
    return listings > 0 ? listings : 20000;
#endif
}

TEST(RegistrySoak, NewPathsStayCheapAndSnapshotsShareTheEnvironment) {
    test::TempDir dir;
    soak::Soak soak(dir.path());
    const soak::Result result = [&] {
        const test::ScopedEnv appData("APPDATA", test::ToNarrow(dir / "user").c_str());
        return soak.Run(Listings());
    }();

    EXPECT_TRUE(result.listedEveryTime);
    // Names change every millisecond; even a slow machine records new ones.
    EXPECT_GT(result.newPaths, 0u);
    EXPECT_TRUE(result.snapshotsDiffer);
    EXPECT_TRUE(result.environmentShared);
    std::printf("%ld listings in %.1f s, %llu new paths", result.listings, result.seconds,
                static_cast<unsigned long long>(result.newPaths));
    if (result.heapGrowth) {
        const double perPath = static_cast<double>(*result.heapGrowth) / static_cast<double>(result.newPaths);
        std::printf(", heap grew by %.1f MiB: %.0f bytes per new path", *result.heapGrowth / 1048576.0, perPath);
        EXPECT_LT(perPath, 1024.0);
    }
    std::printf("\n");
}

}  // namespace
