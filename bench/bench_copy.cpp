// Creating files from templates, timed against the system's own copy.
//   PlainCopyVsCp:        the byte copy of a 256 MiB template and `cp` of the
//                         same file, interleaved; counter ratio = cp / ours
//                         (1 means as fast as cp, higher is faster), and
//                         net_ratio without cp's own start-up.
//   ContentVsPlainCopy:   the content path on a 64 MiB UTF-8 template and the
//                         byte copy of it; counter ratio = content / plain;
//                         fresh_memory_ms is the cost of first touching as
//                         much new memory as the content path needs.
//   ContentPeakMemory:    peak memory growth of the content path, as a
//                         multiple of the template size (in a child process).
// Files live in a fresh folder under /tmp and are removed afterwards.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "creation/copy_out.h"
#include "host/host_abi.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "seedcraft-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Scratch() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

std::u16string U16(const fs::path& path) { return path.u16string(); }

void WriteRandomBytes(const fs::path& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t done = 0; done < size; done += block.size()) {
        for (char& c : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            c = static_cast<char>(x);
        }
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - done)));
    }
}

// Text as a letter or a note would have it: mostly ASCII, some accents and
// symbols, CRLF line ends and a few variables per line.
void WriteUtf8Text(const fs::path& path, std::size_t size) {
    static const std::string kLine =
        "Dear %USER%, on $DD.$MM.$YYYY we confirm the order for Gr\xC3\xBC\xC3\x9F" "e & Co: 3 \xC3\xA9l\xC3\xA9ments "
        "at 12 \xE2\x82\xAC each, see $PARENT_FOLDER_NAME.\r\n";
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF";
    for (std::size_t done = 3; done < size; done += kLine.size()) out << kLine;
}

SnapshotRef BenchSnapshot() {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->localTime = SystemTime{2024, 3, 2, 5, 14, 7, 9, 42};
    snapshot->utcNow = 133000000000000000ull;
    snapshot->environment = std::make_shared<const EnvironmentMap>(EnvironmentMap{{u"USER", u"ann"}});
    return snapshot;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <typename F>
double Timed(F&& f) {
    const auto start = Clock::now();
    f();
    return Seconds(Clock::now() - start);
}

const FileTimes kTimes{133000000000000000ull, 133000000000000000ull, 133000000000000000ull};

void PlainCopyVsCp(benchmark::State& state) {
    Scratch dir;
    const std::size_t size = 256u << 20;
    WriteRandomBytes(dir / "template.bin", size);
    const std::string cp = "cp " + (dir / "template.bin").string() + " " + (dir / "cp.bin").string();
    // What starting cp costs, from copying an empty file; the net ratio leaves it out.
    std::ofstream(dir / "empty.bin").close();
    const std::string cpEmpty = "cp " + (dir / "empty.bin").string() + " " + (dir / "empty-copy.bin").string();
    double ours = 0, theirs = 0, start = 0;
    int round = 0;
    for (auto _ : state) {
        fs::remove(dir / "ours.bin");
        fs::remove(dir / "cp.bin");
        int result = 0;
        const auto runOurs = [&] {
            return Timed([&] {
                result |= CopyTemplateBytes(U16(dir / "template.bin"), U16(dir / "ours.bin"), false, kTimes, u"", u"");
            });
        };
        const auto runCp = [&] { return Timed([&] { result |= std::system(cp.c_str()); }); };
        // Alternate who goes first, so neither always meets the other's write-back.
        double one = 0, two = 0;
        if (round++ % 2 == 0) {
            one = runOurs();
            two = runCp();
        } else {
            two = runCp();
            one = runOurs();
        }
        fs::remove(dir / "empty-copy.bin");
        start += Timed([&] { result |= std::system(cpEmpty.c_str()); });
        if (result != 0) state.SkipWithError("copy failed");
        ours += one;
        theirs += two;
        state.SetIterationTime(one);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["cp_ms"] = theirs * 1000 / static_cast<double>(state.iterations());
    state.counters["cp_start_ms"] = start * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = theirs / ours;
    state.counters["net_ratio"] = (theirs - start) / ours;
}
BENCHMARK(PlainCopyVsCp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void ContentVsPlainCopy(benchmark::State& state) {
    Scratch dir;
    const std::size_t size = 64u << 20;
    WriteUtf8Text(dir / "template.txt", size);
    const SnapshotRef snapshot = BenchSnapshot();
    double content = 0, plain = 0;
    for (auto _ : state) {
        fs::remove(dir / "content.txt");
        fs::remove(dir / "plain.txt");
        int result = 0;
        const double one = Timed([&] {
            result = CopyWithContentVariables(U16(dir / "template.txt"), U16(dir / "content.txt"), u"Orders", kTimes,
                                              snapshot);
        });
        const double two = Timed([&] {
            result |= CopyTemplateBytes(U16(dir / "template.txt"), U16(dir / "plain.txt"), false, kTimes, u"", u"");
        });
        if (result != 0) state.SkipWithError("copy failed");
        content += one;
        plain += two;
        state.SetIterationTime(one);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["plain_ms"] = plain * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = content / plain;
    // The floor any whole-text conversion pays: first use of as much fresh
    // memory as the content path takes (bytes, text, expanded text, output).
    const double touch = Timed([&] {
        for (const std::size_t bytes : {size, 2 * size, 2 * size, size}) {
            const std::unique_ptr<char[]> block(new char[bytes]);
            std::memset(block.get(), 1, bytes);
            benchmark::DoNotOptimize(block.get());
        }
    });
    state.counters["fresh_memory_ms"] = touch * 1000;
}
BENCHMARK(ContentVsPlainCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ContentPeakMemory(benchmark::State& state) {
    Scratch dir;
    const std::size_t size = 64u << 20;
    WriteUtf8Text(dir / "template.txt", size);
    double multiple = 0;
    for (auto _ : state) {
        int pipe_[2];
        if (pipe(pipe_) != 0) state.SkipWithError("pipe");
        const pid_t child = fork();
        if (child == 0) {
            const SnapshotRef snapshot = BenchSnapshot();
            const long before = PeakKiB();
            const int result = CopyWithContentVariables(U16(dir / "template.txt"), U16(dir / "content.txt"), u"Orders",
                                                        kTimes, snapshot);
            const double grown = result == 0 ? static_cast<double>(PeakKiB() - before) * 1024.0 : -1.0;
            (void)!write(pipe_[1], &grown, sizeof grown);
            _exit(0);
        }
        double grown = -1;
        (void)!read(pipe_[0], &grown, sizeof grown);
        waitpid(child, nullptr, 0);
        close(pipe_[0]);
        close(pipe_[1]);
        fs::remove(dir / "content.txt");
        if (grown < 0) state.SkipWithError("copy failed");
        multiple = grown / static_cast<double>(size);
    }
    state.counters["peak_x_template"] = multiple;
}
BENCHMARK(ContentPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
