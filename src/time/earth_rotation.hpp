#ifndef EPOCHRA_TIME_EARTH_ROTATION_HPP
#define EPOCHRA_TIME_EARTH_ROTATION_HPP

// Angles that orient the Earth for an instant: the mean obliquity of the
// ecliptic, and the Greenwich hour angles of the mean and true equinox.

namespace epochra {

// Mean obliquity of the ecliptic (IAU 1976; Lieske et al. 1977, A&A 58, 1),
// radians, from t = Julian centuries of TT since J2000.0.
double mean_obliquity_iau1976(double centuries_tt);

// The same, given also the cube of centuries_tt as std::pow(centuries_tt, 3)
// gives it, so that setup() raises T to the third power once per instant;
// both forms give the same bits.
double mean_obliquity_iau1976(double centuries_tt, double centuries_tt_cubed);

// Greenwich hour angle of the mean equinox (IAU 1982; Aoki et al. 1982,
// A&A 105, 359), radians, from the UT1 Julian Date.  Not reduced to 0..2pi:
// it lies in (-2pi, 2pi) with the sign of the polynomial, so it is negative
// for UT1 before 1999-12-31 17:21.
double gmst_iau1982(double jd_ut1);

// Greenwich hour angle of the true equinox, radians: gmst plus the equation
// of the equinoxes with the two Moon-node terms of IERS Conventions 1996
// (ch. 5, eq. 27; 0.00264" sin(Omega) + 0.000063" sin(2 Omega)).  omega is
// the longitude of the Moon's mean ascending node (radians, as
// fundamental_arguments gives it) and sin_omega its sine, as the nutation
// series took it from sincos (the same bits as std::sin).
double gast_iau1994(double gmst, double mean_obliquity, double delta_psi, double omega,
                    double sin_omega);

}  // namespace epochra

#endif  // EPOCHRA_TIME_EARTH_ROTATION_HPP
