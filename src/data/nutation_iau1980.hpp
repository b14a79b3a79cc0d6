// Generated from data/nutation_iau1980.csv (106 terms, in order of decreasing |P6|).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.

#ifndef EPOCHRA_DATA_NUTATION_IAU1980_HPP
#define EPOCHRA_DATA_NUTATION_IAU1980_HPP

namespace epochra {

inline constexpr int NUTATION_TERMS = 106;

// multiplier of l, mean anomaly of the Moon
extern const double vPL[NUTATION_TERMS];
// multiplier of l', mean anomaly of the Sun
extern const double vPLPRIME[NUTATION_TERMS];
// multiplier of F, Moon's mean argument of latitude
extern const double vPF[NUTATION_TERMS];
// multiplier of D, mean elongation of the Moon from the Sun
extern const double vPD[NUTATION_TERMS];
// multiplier of Omega, longitude of the Moon's ascending node
extern const double vPOMEGA[NUTATION_TERMS];
// longitude amplitude (0.0001 arcsec)
extern const double vP6[NUTATION_TERMS];
// rate of P6 (0.0001 arcsec per Julian century)
extern const double vP7[NUTATION_TERMS];
// obliquity amplitude (0.0001 arcsec)
extern const double vP8[NUTATION_TERMS];
// rate of P8 (0.0001 arcsec per Julian century)
extern const double vP9[NUTATION_TERMS];

}  // namespace epochra

#endif  // EPOCHRA_DATA_NUTATION_IAU1980_HPP
