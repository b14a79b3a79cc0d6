#include "time/coordinate_times.hpp"

#include <cmath>

#include "data/tdb_minus_tt_series.hpp"

namespace epochra {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double DAYS_PER_MILLENNIUM = 365250.0;
constexpr double J2000 = 2451545.0;

}  // namespace

double tdb_minus_tt(double jd1_tt, double jd2_tt) {
    const double t = ((jd1_tt - J2000) + jd2_tt) / DAYS_PER_MILLENNIUM;
    // One sum per power of T; the terms run from the smallest amplitudes to
    // the largest, so the small ones are not lost against the annual term.
    double w[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    for (int k = TDB_TERMS - 1; k >= 0; --k) {
        w[static_cast<int>(vTDB_POWER[k])] +=
            vTDB_AMPLITUDE_US[k] * std::sin(vTDB_FREQUENCY[k] * t + vTDB_PHASE[k]);
    }
    return 1e-6 * (t * (t * (t * (t * w[4] + w[3]) + w[2]) + w[1]) + w[0]);
}

// TCG runs faster than TT by the factor 1 / (1 - L_G): TCG - T0 = (TT - T0) / (1 - L_G).
double tcg_minus_tt(double days_tt_since_t0) {
    return days_tt_since_t0 * SECONDS_PER_DAY * (L_G / (1.0 - L_G));
}

double tt_minus_tcg(double days_tcg_since_t0) {
    return -days_tcg_since_t0 * SECONDS_PER_DAY * L_G;
}

// TDB = TCB - L_B (TCB - T0) + TDB0, so TCB - T0 = (TDB - TDB0 - T0) / (1 - L_B).
double tcb_minus_tdb(double days_tdb_since_t0) {
    return (days_tdb_since_t0 * SECONDS_PER_DAY - TDB0_SECONDS) * (L_B / (1.0 - L_B)) -
           TDB0_SECONDS;
}

double tdb_minus_tcb(double days_tcb_since_t0) {
    return -days_tcb_since_t0 * SECONDS_PER_DAY * L_B + TDB0_SECONDS;
}

}  // namespace epochra
