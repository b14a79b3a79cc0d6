// Generated from data/cio_locator_iau2006.csv (66 terms, IAU 2006/2000A, by power of t).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.
#ifndef EPOCHRA_DATA_CIO_LOCATOR_IAU2006_HPP
#define EPOCHRA_DATA_CIO_LOCATOR_IAU2006_HPP

namespace epochra {

// One term of the series for s + XY/2 (IAU 2006/2000A): it adds
//   t^power (sin_uas sin(argument) + cos_uas cos(argument))
// microarcseconds, argument = sum of the multipliers times l, l', F, D,
// Omega, the mean longitudes of Venus and the Earth and the general
// precession in longitude.
struct CioLocatorTerm {
    int power;
    signed char multipliers[8];  // of l, lp, f, d, om, ve, ea, pa
    double sin_uas;
    double cos_uas;
};

inline constexpr int CIO_LOCATOR_TERMS = 66;
extern const CioLocatorTerm CIO_LOCATOR_SERIES[CIO_LOCATOR_TERMS];

}  // namespace epochra

#endif  // EPOCHRA_DATA_CIO_LOCATOR_IAU2006_HPP
