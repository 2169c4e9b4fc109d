// Expansion should cost the same per character from 1 KiB to 16 MiB: a
// sparse text with a few variables, and a text made almost only of "%" and
// "$" that exercises every rejection path.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "bench_texts.h"
#include "variables/expand.h"
#include "variables/snapshot.h"

namespace {

using namespace std::string_view_literals;

constexpr SystemTime kTime{2024, 3, 2, 5, 14, 7, 9, 42};

VariableResolver Resolver() {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->localTime = kTime;
    snapshot->environment = std::make_shared<const EnvironmentMap>(
        ParseEnvironmentBlock(u"USERNAME=ann\0HOME=/home/ann\0PATH=/usr/bin:/bin\0\0"sv));
    return MakeVariableResolver(snapshot);
}

void Expand(benchmark::State& state, std::u16string_view unit, bool fileNameSafe) {
    const std::u16string text = bench::Repeat(unit, static_cast<std::size_t>(state.range(0)) / sizeof(char16_t));
    const VariableResolver resolver = Resolver();
    for (auto _ : state) {
        std::u16string out = ExpandVariables(text, kTime, u"Invoices", resolver, fileNameSafe);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["time/char"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(text.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Sparse(benchmark::State& state) { Expand(state, bench::kSparseText, false); }
void SparseFileNameSafe(benchmark::State& state) { Expand(state, bench::kSparseText, true); }
void Pathological(benchmark::State& state) { Expand(state, bench::kPathologicalText, false); }

// Sizes in bytes of UTF-16 text: 1 KiB to 16 MiB.
BENCHMARK(Sparse)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(SparseFileNameSafe)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pathological)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
