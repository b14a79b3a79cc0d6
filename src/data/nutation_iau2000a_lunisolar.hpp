// Generated from data/nutation_iau2000a_lunisolar.csv (678 terms, IAU 2000A luni-solar).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.
#ifndef EPOCHRA_DATA_NUTATION_IAU2000A_LUNISOLAR_HPP
#define EPOCHRA_DATA_NUTATION_IAU2000A_LUNISOLAR_HPP

namespace epochra {

// One term of the IAU 2000A luni-solar nutation: argument = sum of the
// multipliers times l, l', F, D, Omega; amplitudes in 0.1 microarcsecond
// (and the same per Julian century for the _t ones):
//   dpsi += (psi_sin + psi_sin_t t) sin(argument) + psi_cos cos(argument)
//   deps += (eps_cos + eps_cos_t t) cos(argument) + eps_sin sin(argument)
struct LunisolarNutationTerm {
    signed char multipliers[5];  // of l, lp, f, d, om
    double psi_sin;
    double psi_sin_t;
    double psi_cos;
    double eps_cos;
    double eps_cos_t;
    double eps_sin;
};

inline constexpr int NUTATION_2000A_LUNISOLAR_TERMS = 678;
extern const LunisolarNutationTerm NUTATION_2000A_LUNISOLAR[NUTATION_2000A_LUNISOLAR_TERMS];

}  // namespace epochra

#endif  // EPOCHRA_DATA_NUTATION_IAU2000A_LUNISOLAR_HPP
