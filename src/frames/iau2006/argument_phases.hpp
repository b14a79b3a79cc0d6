#ifndef EPOCHRA_FRAMES_IAU2006_ARGUMENT_PHASES_HPP
#define EPOCHRA_FRAMES_IAU2006_ARGUMENT_PHASES_HPP

// The phases e^(i k a) of a fundamental argument a for k = 0 .. MAX_MULTIPLE,
// from which the phase of every term of a series is a product (angle
// addition: e^(i(k a + m b)) = e^(i k a) e^(i m b)).  One sine and cosine per
// argument, the rest by multiplication: the powers carry a relative error of
// about k units in the last place, which the amplitudes (below 1e-4 rad, and
// below 1e-9 rad for the terms with large multiples) make negligible.

namespace epochra {
namespace iau2006 {

// The largest |multiplier| in any table (21, of the Earth's longitude in the
// planetary nutation); the generator's tables are checked against it.
inline constexpr int MAX_MULTIPLE = 21;

struct ArgumentPhases {
    double cos_k[MAX_MULTIPLE + 1];
    double sin_k[MAX_MULTIPLE + 1];
};

// The phases of the angle (radians), up to the largest multiple used.
void fill_phases(double angle, int largest_multiple, ArgumentPhases& phases);

// cos and sin of sum_j multipliers[j] * a_j, from the phases of the a_j.
inline void term_phase(const signed char* multipliers, int count, const ArgumentPhases* phases,
                       double& c, double& s) {
    c = 1.0;
    s = 0.0;
    for (int j = 0; j < count; ++j) {
        const int m = multipliers[j];
        if (m == 0) {
            continue;
        }
        const int k = m < 0 ? -m : m;
        const double ck = phases[j].cos_k[k];
        const double sk = m < 0 ? -phases[j].sin_k[k] : phases[j].sin_k[k];
        const double cn = c * ck - s * sk;
        s = s * ck + c * sk;
        c = cn;
    }
}

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_ARGUMENT_PHASES_HPP
