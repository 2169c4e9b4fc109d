// A listing through the find calls against the bare enumeration of the same
// folder of 10,000 templates, a share of them with ordering prefixes and
// variables in their names. Prints the ratio of the two at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host/host_abi.h"
#include "platform/platform.h"

namespace {

constexpr int kTemplates = 10000;

// The files and environment both benchmarks run on. The constructor has to finish before the first
// find call, because it sets the variables that lead to the configuration.
struct Folder {
    std::filesystem::path root;
    std::u16string templates;

    Folder() {
        // The process id keeps the folders of programs running at the same time apart.
        root = std::filesystem::temp_directory_path() / ("seedcraft-bench-" + std::to_string(::getpid()));
        const std::filesystem::path templates_dir = root / "Templates";
        std::filesystem::create_directories(templates_dir);
        for (int i = 0; i < kTemplates; ++i) {
            std::string name;
            // Of each eight names two get an ordering prefix, one a date, one an environment
            // reference and four are plain: 2500, 1250, 1250 and 5000 in all. The number at the
            // end keeps names distinct even without the prefix, as in "9 Ordered 9.docx".
            switch (i % 8) {
                case 0: case 1: name = std::to_string(i) + " Ordered " + std::to_string(i) + ".docx"; break;
                case 2: name = "Report $YYYY-$MM-$DD " + std::to_string(i) + ".txt"; break;
                case 3: name = "%USER% notes " + std::to_string(i) + ".md"; break;
                default: name = "Template " + std::to_string(i) + ".txt"; break;
            }
            std::ofstream(templates_dir / name) << "x";
        }
        templates = std::filesystem::path(templates_dir).u16string();
        // Configure opens its file in this folder, and an ofstream does not create missing
        // directories.
        std::filesystem::create_directories(root / "user" / "QUORLAN");
        setenv("APPDATA", (root / "user").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "user").c_str(), 1);
        // Gives the %USER% in an eighth of the names a known value.
        setenv("USER", "bench", 1);
    }
    // Passing an error_code keeps a failed removal from throwing out of the destructor.
    ~Folder() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    // Replaces the whole configuration. The stream closes on return, so the text is on disk before
    // the caller starts listing.
    void Configure(bool ordering) const {
        std::ofstream ini(root / "user" / "QUORLAN" / "Seedcraft.ini", std::ios::trunc);
        ini << "[Templates]\nTemplatesPath=" << root.string() << "/Templates\nShowLinkToTemplatesDir=Templates\n"
            << "UseTimestampsToIndicateOrdering=" << (ordering ? "1" : "0") << "\n";
    }
};

// Built on first use and shared, because the library may call a benchmark function several times
// while it settles the iteration count. The folder is removed when the program exits normally.
const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

void BareEnumeration(benchmark::State& state) {
    const Folder& folder = TheFolder();
    for (auto _ : state) {
        std::size_t count = 0;
        platform::EnumerateDirectory(folder.templates, [&count](const platform::DirEntry&) { ++count; });
        benchmark::DoNotOptimize(count);
    }
}

// Times complete listings, from the first call to the close. The argument turns timestamp ordering
// on or off, and the configuration is written before timing starts.
void FindCalls(benchmark::State& state) {
    const Folder& folder = TheFolder();
    folder.Configure(state.range(0) != 0);
    for (auto _ : state) {
        FindDataW record;
        const HostHandle handle = FsFindFirstW(reinterpret_cast<const HostWideChar*>(u"\\"), &record);
        if (handle == kInvalidHostHandle) {
            state.SkipWithError("the listing failed");
            break;
        }
        // FsFindFirstW has already delivered one row.
        std::size_t count = 1;
        while (FsFindNextW(handle, &record) != 0) ++count;
        // Closed before the count is checked, so the error exit below does not leave the handle
        // open.
        FsFindClose(handle);
        // The 10,000 templates and one row for the link that Configure names, 10,001 together. A
        // listing that drops or adds rows is thereby not reported as a valid time.
        if (count != kTemplates + 1) {
            state.SkipWithError("wrong number of rows");
            break;
        }
    }
}

// main looks this benchmark up by its name, so renaming it means changing the string there too.
// Both registrations use milliseconds, which lets the times be divided directly.
BENCHMARK(BareEnumeration)->Unit(benchmark::kMillisecond);
BENCHMARK(FindCalls)->Arg(0)->Arg(1)->ArgName("ordering")->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Failed runs are left out, so no ratio is computed from them.
            if (run.iterations > 0 && !run.error_occurred) {
                perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

// Written out instead of BENCHMARK_MAIN because the run needs its own reporter, whose times are
// read once all benchmarks are done.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.perIteration.find("BareEnumeration");
    // Without a bare time, for instance when a filter excludes that benchmark, no ratios are
    // printed.
    if (bare != reporter.perIteration.end()) {
        for (const auto& [name, time] : reporter.perIteration) {
            if (name != bare->first) std::printf("%s / BareEnumeration = %.2fx\n", name.c_str(), time / bare->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
