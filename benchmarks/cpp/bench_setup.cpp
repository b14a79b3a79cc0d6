// The cost of making one instant without Python: setup() alone, the nutation
// series inside it, and the calendar inversion that sequences add in front.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "frames/nutation.hpp"
#include "time/date_time.hpp"
#include "time/sequences.hpp"

namespace {

// Instants spread over a day, so that the table lookups and the trigonometry
// see different arguments from one iteration to the next.
void setup_of_an_instant(benchmark::State& state) {
    epochra::DateTime d(2020, 3, 20);
    std::int32_t second = 0;
    for (auto _ : state) {
        d.second = second;
        second = (second + 7919) % 86400;
        d.setup();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(setup_of_an_instant);

void nutation_series(benchmark::State& state) {
    double t = 0.2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(epochra::nutation_iau1980(t));
        t += 1e-9;
    }
}
BENCHMARK(nutation_series);

void jd_to_datetime(benchmark::State& state) {
    double jd = 2458928.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(epochra::jd_to_datetime(jd));
        jd += 1.0 / 1440;
    }
}
BENCHMARK(jd_to_datetime);

void linspace_of_100000(benchmark::State& state) {
    const epochra::DateTime start(2000, 1, 1), end(2020, 1, 1);
    for (auto _ : state) benchmark::DoNotOptimize(epochra::datetime_linspace(start, end, 100000));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(linspace_of_100000)->Unit(benchmark::kMillisecond);

void itrf_to_j2000(benchmark::State& state) {
    const epochra::DateTime d(2020, 3, 20, 6);
    for (auto _ : state) benchmark::DoNotOptimize(d.itrf_to_j2000());
}
BENCHMARK(itrf_to_j2000);

}  // namespace

BENCHMARK_MAIN();
