// Expansion should cost the same per character from 1 KiB to 16 MiB: a
// sparse text with a few variables, and a text made almost only of "%" and
// "$" that exercises every rejection path. The content path's engine over
// UTF-8 bytes and its UTF-8 check go through a letter in 256 KiB chunks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "bench_texts.h"
#include "creation/utf8_checker.h"
#include "variables/expand.h"
#include "variables/expand_stream.h"
#include "variables/snapshot.h"

using namespace seedcraft;

namespace {

using namespace std::string_view_literals;

constexpr platform::LocalTime kTime{2024, 3, 2, 5, 14, 7, 9, 42};

// The moment and the environment are fixed, so each round expands to the same output whatever the
// machine's clock or variables say.
VariableResolver Resolver() {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->localTime = kTime;
    snapshot->environment = std::make_shared<const EnvironmentMap>(
        ParseEnvironmentBlock(u"USERNAME=ann\0HOME=/home/ann\0PATH=/usr/bin:/bin\0\0"sv));
    return MakeVariableResolver(snapshot);
}

// state.range(0) counts bytes, so 1024 gives a text of 512 UTF-16 units. Text and resolver are
// made before the loop and stay out of the timing, while the output string is allocated and freed
// inside it and counts.
void Expand(benchmark::State& state, std::u16string_view unit, bool fileNameSafe) {
    const std::u16string text = bench::Repeat(unit, static_cast<std::size_t>(state.range(0)) / sizeof(char16_t));
    const VariableResolver resolver = Resolver();
    for (auto _ : state) {
        std::u16string out = ExpandVariables(text, Moment{kTime}, u"Invoices", resolver, fileNameSafe);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    // kIsRate divides the characters by the elapsed time and kInvert turns that over, which gives
    // seconds per character. A figure that stays flat from size to size means linear cost.
    state.counters["time/char"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(text.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Sparse(benchmark::State& state) { Expand(state, bench::kSparseText, false); }
void SparseFileNameSafe(benchmark::State& state) { Expand(state, bench::kSparseText, true); }
void Pathological(benchmark::State& state) { Expand(state, bench::kPathologicalText, false); }

// Sizes in bytes of UTF-16 text: 1 KiB to 16 MiB.
BENCHMARK(Sparse)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);
// Steps of four from 1 KiB to 16 MiB give eight sizes.
BENCHMARK(SparseFileNameSafe)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pathological)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);

// Whole lines are appended past the size and then cut, so the last line may end inside a variable
// or a multi-byte character.
std::string Letter(std::size_t size) {
    std::string letter;
    while (letter.size() < size) letter += bench::LetterLine();
    letter.resize(size);
    return letter;
}

// A 4 MiB letter goes through in 16 chunks. The cuts ignore the content, so a chunk may end inside
// a character or a variable name.
constexpr std::size_t kChunk = 262144;

void StreamLetter(benchmark::State& state) {
    const std::string letter = Letter(static_cast<std::size_t>(state.range(0)));
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->localTime = kTime;
    // The sv suffix keeps the embedded zeros that separate the entries; a plain literal would end
    // at the first one.
    snapshot->environment = std::make_shared<const EnvironmentMap>(
        ParseEnvironmentBlock(u"USERNAME=ann\0HOME=/home/ann\0PATH=/usr/bin:/bin\0\0"sv));
    for (auto _ : state) {
        std::size_t written = 0;
        // Each round needs its own expander because Finish closes the text, so building it and its
        // resolver is part of the time.
        StreamingExpander expander(
            Moment{kTime}, u"Invoices", MakeVariableResolver(snapshot), LongestVariableNameBytes(*snapshot->environment),
            [](std::uint64_t) { return false; },
            [&written](std::string_view bytes) {
                // The sink only counts, which keeps the cost of storing the output out of the
                // figure.
                written += bytes.size();
                return true;
            });
        for (std::size_t at = 0; at < letter.size(); at += kChunk) {
            expander.Feed(std::string_view(letter).substr(at, kChunk));
        }
        // Finish runs before written is read, so anything it still hands to the sink is counted.
        expander.Finish();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void CheckLetter(benchmark::State& state) {
    const std::string letter = Letter(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Utf8Checker checker;
        for (std::size_t at = 0; at < letter.size(); at += kChunk) {
            checker.Feed(std::string_view(letter).substr(at, kChunk));
        }
        // Using the verdict keeps the optimizer from dropping the check; its value is not tested.
        benchmark::DoNotOptimize(checker.Finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(StreamLetter)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckLetter)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
