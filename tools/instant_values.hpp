#ifndef EPOCHRA_TOOLS_INSTANT_VALUES_HPP
#define EPOCHRA_TOOLS_INSTANT_VALUES_HPP

// Every value the core gives for one instant, in one fixed order: the
// eighteen derived fields of the record, then the six frame matrices, each
// row by row.  Shared by tools/dump_instants.cpp, which writes them, and the
// C++ test of the pinned values, which checks them.

#include <array>

#include "time/date_time.hpp"

namespace epochra::tools {

inline constexpr int SCALAR_COUNT = 18;
inline constexpr int MATRIX_COUNT = 6;
inline constexpr int VALUE_COUNT = SCALAR_COUNT + 9 * MATRIX_COUNT;

inline constexpr const char* VALUE_NAMES[SCALAR_COUNT + MATRIX_COUNT] = {
    "jd_utc",      "jd_ut1",        "jd_tai",        "jd_tt",          "mjd_utc",
    "mjd_ut1",     "mjd_tai",       "mjd_tt",        "centuries_tt",   "gmst",
    "gast",        "delta_psi",     "delta_epsilon", "mean_obliquity", "px",
    "py",          "tai_minus_utc", "ut1_minus_utc", "j2000_to_mod",   "mod_to_tod",
    "tod_to_teme", "teme_to_gtod",  "gtod_to_itrf",  "itrf_to_j2000"};

// The name of value k (a matrix's for each of its nine entries).
inline const char* value_name(int k) {
    return VALUE_NAMES[k < SCALAR_COUNT ? k : SCALAR_COUNT + (k - SCALAR_COUNT) / 9];
}

inline std::array<double, VALUE_COUNT> instant_values(const DateTime& d) {
    std::array<double, VALUE_COUNT> v{d.jd_utc,        d.jd_ut1,         d.jd_tai,  d.jd_tt,
                                      d.mjd_utc,       d.mjd_ut1,        d.mjd_tai, d.mjd_tt,
                                      d.centuries_tt,  d.gmst,           d.gast,    d.delta_psi,
                                      d.delta_epsilon, d.mean_obliquity, d.px,      d.py,
                                      d.tai_minus_utc, d.ut1_minus_utc};
    const Eigen::Matrix3d matrices[MATRIX_COUNT] = {d.j2000_to_mod(), d.mod_to_tod(),
                                                    d.tod_to_teme(),  d.teme_to_gtod(),
                                                    d.gtod_to_itrf(), d.itrf_to_j2000()};
    int k = SCALAR_COUNT;
    for (const Eigen::Matrix3d& m : matrices) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) v[k++] = m(row, column);
        }
    }
    return v;
}

}  // namespace epochra::tools

#endif  // EPOCHRA_TOOLS_INSTANT_VALUES_HPP
