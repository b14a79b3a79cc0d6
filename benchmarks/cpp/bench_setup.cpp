// The cost of making one instant without Python: setup() alone, the nutation
// series inside it, and the calendar inversion that sequences add in front.
// Beside them, as a yardstick measured in the same run, the series evaluated
// the naive way: each of the 106 arguments formed and given to the C
// library's sincos.  The benchmarks run interleaved in random order, nine
// times each, and the last lines give setup() and the series as ratios of
// the medians of CPU time to that yardstick (CPU time, not wall time, so
// that other work on a shared machine counts less).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/load_time_tables.hpp"
#include "frames/nutation.hpp"
#include "time/date_time.hpp"
#include "time/sequences.hpp"
#include "util/angles.hpp"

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

// The series term by term, one library sincos per term.
std::array<double, 2> naive_nutation(double t) {
    using namespace epochra;
    const double d = 36525 * t;
    const double t2 = t * t;
    const double t3 = std::pow(t, 3);
    const double l = (0.03629164709 * d + 0.374897) * TWO_PI;
    const double l_prime = (0.0027377785 * d + 0.993126) * TWO_PI;
    const double f = arcsec_to_rad(
        t * (((1739527262.8478 - 12.7512 * t) - 0.001037 * t2) + 0.00000417 * t3) + 335779.526232);
    const double d_elong = arcsec_to_rad(
        t * (((1602961601.209 - 6.3706 * t) + 0.006593 * t2) - 0.00003169 * t3) + 1072260.70369);
    const double omega = arcsec_to_rad(
        t * (((7.4722 * t - 6962890.5431) + t2 * 0.007702) - t3 * 5.939e-5) + 450160.398036);
    double psi = 0, epsilon = 0;
    for (std::size_t i = 0; i < PL.size(); ++i) {
        const double argument = PL[i] * l + PLPRIME[i] * l_prime + PF[i] * f + PD[i] * d_elong +
                                POMEGA[i] * omega;
        double s, c;
        epochra::sin_cos(argument, s, c);
        psi += ((P7[i] * t + P6[i]) / 36000000) * PI / 180 * s;
        epsilon += ((P9[i] * t + P8[i]) / 36000000) * PI / 180 * c;
    }
    return {psi, epsilon};
}

void naive_nutation_series(benchmark::State& state) {
    double t = 0.2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(naive_nutation(t));
        t += 1e-9;
    }
}
BENCHMARK(naive_nutation_series);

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

// The console table as usual, and the median of each benchmark kept aside.
class MedianKeeper : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> median_ns;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                median_ns[run.run_name.function_name] =
                    run.GetAdjustedCPUTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Defaults for alternating runs; the command line may override them.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleaving.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianKeeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& median = reporter.median_ns;
    if (median.count("naive_nutation_series") && median.count("setup_of_an_instant") &&
        median.count("nutation_series")) {
        const double naive = median.at("naive_nutation_series");
        std::printf(
            "\nratios of median CPU times to the naive series (106 library sincos calls, %.0f "
            "ns):\n",
            naive);
        std::printf("  setup() of an instant  %.3f\n", median.at("setup_of_an_instant") / naive);
        std::printf("  nutation series        %.3f\n", median.at("nutation_series") / naive);
    }
    benchmark::Shutdown();
    return 0;
}
