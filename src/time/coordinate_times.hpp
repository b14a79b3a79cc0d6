#ifndef EPOCHRA_TIME_COORDINATE_TIMES_HPP
#define EPOCHRA_TIME_COORDINATE_TIMES_HPP

// The scales that are not a whole number of seconds from TAI: TDB, TCG and
// TCB, as offsets in seconds from the scale they are defined against.
//
// Dates are two-part Julian Dates, jd1 + jd2, on the scale named by the
// argument.  The constants are those of the IAU resolutions:
//   TCG: IAU 2000 Resolution B1.9, dTT/dTCG = 1 - L_G, L_G = 6.969290134e-10;
//   TCB: IAU 2006 Resolution B3, TDB = TCB - L_B (JD_TCB - T0) 86400 s + TDB0,
//        L_B = 1.550519768e-8, TDB0 = -6.55e-5 s;
//   T0 = 1977-01-01T00:00:32.184 TT (= 00:00:00 TAI), JD 2443144.5003725, the
//   instant at which TT, TCG and TCB read alike.

namespace epochra {

inline constexpr double L_G = 6.969290134e-10;
inline constexpr double L_B = 1.550519768e-8;
inline constexpr double TDB0_SECONDS = -6.55e-5;
// T0 as a Julian Date in two parts: the day and the 32.184 s after its start.
inline constexpr double T0_JD_DAY = 2443144.5;
inline constexpr double T0_SECONDS_OF_DAY = 32.184;

// TDB - TT in seconds at the geocentre, from the TT Julian Date: the
// 787-term series of Fairhead & Bretagnon (1990) with the adjustment to JPL
// planetary masses (data/tdb_minus_tt_series.csv).  About 1.7 ms at most;
// TDB may be given instead of TT, which changes the result by < 1e-12 s.
double tdb_minus_tt(double jd1_tt, double jd2_tt);

// TCG - TT in seconds, given TT as days since T0 (exact: 0 at T0).
double tcg_minus_tt(double days_tt_since_t0);

// TT - TCG in seconds, given TCG as days since T0: the inverse of the above.
double tt_minus_tcg(double days_tcg_since_t0);

// TCB - TDB in seconds, given TDB as days since T0.
double tcb_minus_tdb(double days_tdb_since_t0);

// TDB - TCB in seconds, given TCB as days since T0.
double tdb_minus_tcb(double days_tcb_since_t0);

}  // namespace epochra

#endif  // EPOCHRA_TIME_COORDINATE_TIMES_HPP
