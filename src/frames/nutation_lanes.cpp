#include "frames/nutation_lanes.hpp"

#include <array>
#include <cstdlib>
#include <cstring>

namespace epochra {

namespace {

#if (defined(__GNUC__) || defined(__clang__)) && !defined(EPOCHRA_PLAIN_LANES) && \
    !defined(EPOCHRA_PORTABLE_FALLBACKS)

// Four doubles in one vector (GCC and Clang vector extension).  Compiled for
// the baseline x86-64 it becomes two SSE2 registers, for AVX2 one ymm
// register; either way each lane is rounded as a lone double would be.
typedef double DoubleLanes __attribute__((vector_size(NUTATION_LANES * sizeof(double))));

#else

// Compilers without the vector extension (MSVC) get the lanes as a plain
// struct with the few operators the series uses, lane by lane: the same
// roundings, left to the optimiser to vectorise or not.
// (EPOCHRA_PLAIN_LANES or EPOCHRA_PORTABLE_FALLBACKS forces it, to check it
// against the vector one.)
struct DoubleLanes {
    double lane[NUTATION_LANES];
};

#define EPOCHRA_LANEWISE(result, expression)                              \
    DoubleLanes result;                                                   \
    for (int k = 0; k < NUTATION_LANES; ++k) result.lane[k] = expression; \
    return result

inline DoubleLanes operator-(const DoubleLanes& a) { EPOCHRA_LANEWISE(r, -a.lane[k]); }
inline DoubleLanes operator+(const DoubleLanes& a, const DoubleLanes& b) {
    EPOCHRA_LANEWISE(r, a.lane[k] + b.lane[k]);
}
inline DoubleLanes operator-(const DoubleLanes& a, const DoubleLanes& b) {
    EPOCHRA_LANEWISE(r, a.lane[k] - b.lane[k]);
}
inline DoubleLanes operator*(const DoubleLanes& a, const DoubleLanes& b) {
    EPOCHRA_LANEWISE(r, a.lane[k] * b.lane[k]);
}
inline DoubleLanes operator*(double a, const DoubleLanes& b) { EPOCHRA_LANEWISE(r, a * b.lane[k]); }
inline DoubleLanes operator*(const DoubleLanes& a, double b) { EPOCHRA_LANEWISE(r, a.lane[k] * b); }
inline DoubleLanes operator/(const DoubleLanes& a, double b) { EPOCHRA_LANEWISE(r, a.lane[k] / b); }
inline DoubleLanes operator+(const DoubleLanes& a, double b) { EPOCHRA_LANEWISE(r, a.lane[k] + b); }
inline DoubleLanes& operator+=(DoubleLanes& a, const DoubleLanes& b) { return a = a + b; }

#undef EPOCHRA_LANEWISE

#endif

[[gnu::always_inline]] inline DoubleLanes load(const double (&lanes)[NUTATION_LANES]) {
    DoubleLanes v;
    std::memcpy(&v, lanes, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store(DoubleLanes v, double (&lanes)[NUTATION_LANES]) {
    std::memcpy(lanes, &v, sizeof v);
}

// The body of every kernel.  Forced inline, like the generated series, so
// that it is compiled for the instruction set of the kernel that contains
// it: a call between code compiled for different sets would pass the
// vectors in different registers.
[[gnu::always_inline]] inline void series_in_lanes(const NutationLanesIn& in,
                                                   NutationLanesOut& out) {
    const std::array<DoubleLanes, 2> nutation =
        nutation_iau1980_series<DoubleLanes>(load(in.t), phases_in_lanes<DoubleLanes>(in.phases));
    store(nutation[0], out.delta_psi);
    store(nutation[1], out.delta_epsilon);
}

}  // namespace

void nutation_lanes_portable(const NutationLanesIn& in, NutationLanesOut& out) {
    series_in_lanes(in, out);
}

#if EPOCHRA_AVX2_KERNEL

// AVX2 only: not "fma", whose contractions would change the last bits.
__attribute__((target("avx2"))) void nutation_lanes_avx2(const NutationLanesIn& in,
                                                         NutationLanesOut& out) {
    series_in_lanes(in, out);
}

bool cpu_has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

// The one place that chooses between the kernels: a function pointer set
// once, which needs no ELF ifunc and so works on every platform.  The
// environment variable EPOCHRA_NUTATION_KERNEL=portable forces the baseline
// kernel, so that benchmarks/bench_nutation_kernels.py can time one against
// the other (both give the same bits).
NutationLanesKernel nutation_lanes_kernel() {
#if EPOCHRA_AVX2_KERNEL
    static const NutationLanesKernel chosen = [] {
        const char* forced = std::getenv("EPOCHRA_NUTATION_KERNEL");
        if (forced != nullptr && std::strcmp(forced, "portable") == 0) {
            return nutation_lanes_portable;
        }
        return cpu_has_avx2() ? nutation_lanes_avx2 : nutation_lanes_portable;
    }();
    return chosen;
#else
    return nutation_lanes_portable;
#endif
}

}  // namespace epochra
