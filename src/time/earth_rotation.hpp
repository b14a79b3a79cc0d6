#ifndef EPOCHRA_TIME_EARTH_ROTATION_HPP
#define EPOCHRA_TIME_EARTH_ROTATION_HPP

// Angles that orient the Earth for an instant: the mean obliquity of the
// ecliptic, and the Greenwich hour angles of the mean and true equinox.

namespace epochra {

// Mean obliquity of the ecliptic (IAU 1976; Lieske et al. 1977, A&A 58, 1),
// radians, from t = Julian centuries of TT since J2000.0.
double mean_obliquity_iau1976(double centuries_tt);

// The functions of centuries_tt below also come in a form that takes its cube
// as std::pow(centuries_tt, 3) gives it, so that setup() raises T to the third
// power once per instant; both forms give the same bits.
double mean_obliquity_iau1976(double centuries_tt, double centuries_tt_cubed);

// Greenwich hour angle of the mean equinox (IAU 1982; Aoki et al. 1982,
// A&A 105, 359), radians, from the UT1 Julian Date.  Not reduced to 0..2pi:
// it lies in (-2pi, 2pi) with the sign of the polynomial, so it is negative
// for UT1 before 1999-12-31 17:21.
double gmst_iau1982(double jd_ut1);

// Longitude of the Moon's mean ascending node (IAU 1980 series), radians,
// from Julian centuries of TT.  Not reduced.
double moon_node_longitude(double centuries_tt);
double moon_node_longitude(double centuries_tt, double centuries_tt_cubed);

// Greenwich hour angle of the true equinox, radians: gmst plus the equation
// of the equinoxes with the two Moon-node terms of IERS Conventions 1996
// (ch. 5, eq. 27; 0.00264" sin(Omega) + 0.000063" sin(2 Omega)).
double gast_iau1994(double gmst, double mean_obliquity, double delta_psi, double centuries_tt);
double gast_iau1994(double gmst, double mean_obliquity, double delta_psi, double centuries_tt,
                    double centuries_tt_cubed);
// The same, given also sin(Omega) as sincos gave it to the nutation series
// (the same bits as std::sin), so that setup() does not compute it twice.
double gast_iau1994(double gmst, double mean_obliquity, double delta_psi, double centuries_tt,
                    double centuries_tt_cubed, double sin_omega);

}  // namespace epochra

#endif  // EPOCHRA_TIME_EARTH_ROTATION_HPP
