#ifndef EPOCHRA_FRAMES_IAU2006_NUTATION_2006A_HPP
#define EPOCHRA_FRAMES_IAU2006_NUTATION_2006A_HPP

// The IAU 2000A nutation (MHB2000: 678 luni-solar and 687 planetary terms,
// without the free core nutation), and the same with the adjustments that make
// it consistent with the IAU 2006 precession.  IERS Conventions (2010),
// section 5.5.4 and tables 5.3a, 5.3b; the IAU 2006 adjustments are its
// equation 5.38 (Wallace & Capitaine 2006, A&A 459, 981, equations 5).

namespace epochra {
namespace iau2006 {

// Nutation in longitude and in obliquity (radians), of the true equator and
// equinox of date from the mean ones.
struct NutationAngles {
    double dpsi;
    double deps;
};

// IAU 2000A, at t Julian centuries of TT since J2000.0.
NutationAngles nutation_2000a(double t);

// IAU 2000A with the IAU 2006 adjustments (the J2 rate and the changed
// obliquity rate), at the TT two-part Julian Date tt1 + tt2.
NutationAngles nutation_2006a(double tt1, double tt2);

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_NUTATION_2006A_HPP
