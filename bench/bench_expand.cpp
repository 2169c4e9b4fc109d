// Expansion should cost the same per character from 1 KiB to 16 MiB: a
// sparse text with a few variables, and a text made almost only of "%" and
// "$" that exercises every rejection path.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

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

std::u16string Repeat(std::u16string_view unit, std::size_t units) {
    std::u16string text;
    text.reserve(units);
    while (text.size() < units) text.append(unit.substr(0, units - text.size()));
    return text;
}

// Mostly plain prose with a date, a parent name and an environment reference.
constexpr std::u16string_view kSparse =
    u"Dear customer, this invoice was issued on $YYYY-$MM-$DD at $hh:$mm by %USERNAME% for the "
    u"folder $PARENT_FOLDER_NAME. Please pay within thirty days; late payment costs 5% a month. "sv;

// Lone and doubled signs, unknown tokens, unresolved and unclosed references.
constexpr std::u16string_view kPathological = u"%$%%$$%X%$q%%USERNAME%$Y%$%$PARENT_FOLDER_NAM%%a%$$$"sv;

void Expand(benchmark::State& state, std::u16string_view unit, bool fileNameSafe) {
    const std::u16string text = Repeat(unit, static_cast<std::size_t>(state.range(0)) / sizeof(char16_t));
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

void Sparse(benchmark::State& state) { Expand(state, kSparse, false); }
void SparseFileNameSafe(benchmark::State& state) { Expand(state, kSparse, true); }
void Pathological(benchmark::State& state) { Expand(state, kPathological, false); }

// Sizes in bytes of UTF-16 text: 1 KiB to 16 MiB.
BENCHMARK(Sparse)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(SparseFileNameSafe)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pathological)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
