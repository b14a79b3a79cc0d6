#ifndef EPOCHRA_FRAMES_NUTATION_LANES_HPP
#define EPOCHRA_FRAMES_NUTATION_LANES_HPP

// The IAU 1980 nutation series for several instants at once, one instant per
// lane of a vector of doubles.  The five sines and cosines of each instant's
// fundamental arguments come in already computed (by the C library, instant
// by instant); only the products and sums of the series run in the lanes.
// Every lane gives exactly the bits of nutation_iau1980 for its instant alone.

#include <cstddef>

#include "data/nutation_iau1980_series.hpp"

namespace epochra {

inline constexpr int NUTATION_LANES = 4;

// Lane k belongs to instant k.
struct NutationLanesIn {
    double t[NUTATION_LANES];  // Julian centuries of TT since J2000.0
    FundamentalPhases<double> phases[NUTATION_LANES];
};

struct NutationLanesOut {
    double delta_psi[NUTATION_LANES];      // radians
    double delta_epsilon[NUTATION_LANES];  // radians
};

using NutationLanesKernel = void (*)(const NutationLanesIn&, NutationLanesOut&);

// The series compiled for the baseline instruction set of the build, which
// every CPU the module loads on has.
void nutation_lanes_portable(const NutationLanesIn& in, NutationLanesOut& out);

// The AVX2 kernel needs GCC's or Clang's target attribute and CPU check, on
// x86; EPOCHRA_PORTABLE_FALLBACKS leaves it out, as other compilers do.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(EPOCHRA_PORTABLE_FALLBACKS)
#define EPOCHRA_AVX2_KERNEL 1
#else
#define EPOCHRA_AVX2_KERNEL 0
#endif

#if EPOCHRA_AVX2_KERNEL
// The same series compiled for AVX2 (256-bit lanes, no fused multiply-add).
// Call it only where cpu_has_avx2() holds.
void nutation_lanes_avx2(const NutationLanesIn& in, NutationLanesOut& out);

// Whether this CPU, and the operating system's saving of its registers,
// allow AVX2 instructions.
bool cpu_has_avx2();
#endif

// The fastest kernel this CPU runs, chosen on the first call and kept.
NutationLanesKernel nutation_lanes_kernel();

// Runs the series over the instants 0 .. count - 1, NUTATION_LANES at a time:
// fill(i, lane, t, phases) gives instant i's centuries of TT and phases to
// its lane, in the order of i (so the first instant that throws is the first
// that cannot be set up); take(i, lane, out) reads its result back.  Lanes
// past the end repeat the group's first instant: finite inputs whose results
// are never read.
template <typename Fill, typename Take>
void nutation_in_groups(std::size_t count, NutationLanesKernel kernel, Fill fill, Take take) {
    for (std::size_t first = 0; first < count; first += NUTATION_LANES) {
        const std::size_t left = count - first;
        const int used = left < NUTATION_LANES ? static_cast<int>(left) : NUTATION_LANES;
        NutationLanesIn in;
        for (int lane = 0; lane < used; ++lane) {
            fill(first + static_cast<std::size_t>(lane), lane, in.t[lane], in.phases[lane]);
        }
        for (int lane = used; lane < NUTATION_LANES; ++lane) {
            in.t[lane] = in.t[0];
            in.phases[lane] = in.phases[0];
        }
        NutationLanesOut out;
        kernel(in, out);
        for (int lane = 0; lane < used; ++lane) {
            take(first + static_cast<std::size_t>(lane), lane, static_cast<const NutationLanesOut&>(out));
        }
    }
}

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_NUTATION_LANES_HPP
