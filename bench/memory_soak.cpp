// The memory soak of tests/soak at full length: 100,000 listings of a folder
// whose template names hold "$ss" and "$fff", so listings keep recording new
// virtual paths. Prints the heap growth per newly recorded path and whether
// the snapshots of unchanged environments share their environment map.
//   memory_soak [listings]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "soak/registry_soak.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

using namespace seedcraft;

namespace {

void Report(const char* name, double value) { std::printf("%s %.6g\n", name, value); }

}  // namespace

int main(int argc, char** argv) {
    const long listings = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("seedcraft-soak-" + std::to_string(getpid()));
    soak::Soak soak(folder);
#ifdef _WIN32
    _wputenv_s(L"APPDATA", (folder / "user").wstring().c_str());
#else
    setenv("APPDATA", (folder / "user").c_str(), 1);
#endif
    const soak::Result result = soak.Run(listings);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (!result.listedEveryTime) {
        std::fprintf(stderr, "memory_soak: a listing failed\n");
        return 1;
    }
    Report("soak_listings", static_cast<double>(result.listings));
    Report("soak_seconds", result.seconds);
    Report("soak_new_paths", static_cast<double>(result.newPaths));
    if (result.heapGrowth) {
        Report("soak_heap_growth_bytes", static_cast<double>(*result.heapGrowth));
        Report("soak_bytes_per_new_path",
               static_cast<double>(*result.heapGrowth) / static_cast<double>(result.newPaths > 0 ? result.newPaths : 1));
    }
    Report("soak_distinct_snapshots_compared", result.snapshotsDiffer ? 2 : 1);
    Report("soak_distinct_environment_maps", result.environmentShared ? 1 : 2);
    Report("soak_environment_map_owners", static_cast<double>(result.environmentOwners));
    Report("soak_environment_variables", static_cast<double>(result.environmentVariables));
    Report("soak_environment_map_bytes_estimate", static_cast<double>(result.environmentBytes));
    return 0;
}
