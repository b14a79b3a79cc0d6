// Generated from data/nutation_iau2000a_planetary.csv (687 terms, IAU 2000A planetary).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.
#ifndef EPOCHRA_DATA_NUTATION_IAU2000A_PLANETARY_HPP
#define EPOCHRA_DATA_NUTATION_IAU2000A_PLANETARY_HPP

namespace epochra {

// One term of the IAU 2000A planetary nutation: argument = sum of the
// multipliers times l, F, D, Omega, the mean longitudes of Mercury .. Neptune
// and the general precession in longitude; amplitudes in 0.1 microarcsecond:
//   dpsi += psi_sin sin(argument) + psi_cos cos(argument)
//   deps += eps_sin sin(argument) + eps_cos cos(argument)
struct PlanetaryNutationTerm {
    signed char multipliers[13];  // of l, f, d, om, me, ve, ea, ma, ju, sa, ur, ne, pa
    double psi_sin;
    double psi_cos;
    double eps_sin;
    double eps_cos;
};

inline constexpr int NUTATION_2000A_PLANETARY_TERMS = 687;
extern const PlanetaryNutationTerm NUTATION_2000A_PLANETARY[NUTATION_2000A_PLANETARY_TERMS];

}  // namespace epochra

#endif  // EPOCHRA_DATA_NUTATION_IAU2000A_PLANETARY_HPP
