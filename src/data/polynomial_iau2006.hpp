// Generated from data/polynomial_iau2006.csv (25 rows, coefficients of t^0 .. t^5).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.
#ifndef EPOCHRA_DATA_POLYNOMIAL_IAU2006_HPP
#define EPOCHRA_DATA_POLYNOMIAL_IAU2006_HPP

namespace epochra {

// Polynomials in t, Julian centuries of TT since J2000.0: c0 + c1 t + ... + c5 t^5.

// l (arcseconds)
inline constexpr double POLY_MOON_ANOMALY[6] = {485868.249036, 1717915923.2178, 31.8792, 0.051635, -0.0002447, 0.0};
// lp (arcseconds)
inline constexpr double POLY_SUN_ANOMALY[6] = {1287104.793048, 129596581.0481, -0.5532, 0.000136, -0.00001149, 0.0};
// f (arcseconds)
inline constexpr double POLY_MOON_LATITUDE_ARGUMENT[6] = {335779.526232, 1739527262.8478, -12.7512, -0.001037, 0.00000417, 0.0};
// d (arcseconds)
inline constexpr double POLY_MOON_ELONGATION[6] = {1072260.703692, 1602961601.2090, -6.3706, 0.006593, -0.00003169, 0.0};
// om (arcseconds)
inline constexpr double POLY_MOON_NODE[6] = {450160.398036, -6962890.5431, 7.4722, 0.007702, -0.00005939, 0.0};
// lp_mhb2000 (arcseconds)
inline constexpr double POLY_SUN_ANOMALY_MHB2000[6] = {1287104.79305, 129596581.0481, -0.5532, 0.000136, -0.00001149, 0.0};
// d_mhb2000 (arcseconds)
inline constexpr double POLY_MOON_ELONGATION_MHB2000[6] = {1072260.70369, 1602961601.2090, -6.3706, 0.006593, -0.00003169, 0.0};
// l_mhb2000 (radians)
inline constexpr double POLY_MOON_ANOMALY_PLANETARY[6] = {2.35555598, 8328.6914269554, 0.0, 0.0, 0.0, 0.0};
// f_mhb2000 (radians)
inline constexpr double POLY_MOON_LATITUDE_ARGUMENT_PLANETARY[6] = {1.627905234, 8433.466158131, 0.0, 0.0, 0.0, 0.0};
// d_planetary_mhb2000 (radians)
inline constexpr double POLY_MOON_ELONGATION_PLANETARY[6] = {5.198466741, 7771.3771468121, 0.0, 0.0, 0.0, 0.0};
// om_mhb2000 (radians)
inline constexpr double POLY_MOON_NODE_PLANETARY[6] = {2.18243920, -33.757045, 0.0, 0.0, 0.0, 0.0};
// me (radians)
inline constexpr double POLY_MERCURY[6] = {4.402608842, 2608.7903141574, 0.0, 0.0, 0.0, 0.0};
// ve (radians)
inline constexpr double POLY_VENUS[6] = {3.176146697, 1021.3285546211, 0.0, 0.0, 0.0, 0.0};
// ea (radians)
inline constexpr double POLY_EARTH[6] = {1.753470314, 628.3075849991, 0.0, 0.0, 0.0, 0.0};
// ma (radians)
inline constexpr double POLY_MARS[6] = {6.203480913, 334.06124267, 0.0, 0.0, 0.0, 0.0};
// ju (radians)
inline constexpr double POLY_JUPITER[6] = {0.599546497, 52.9690962641, 0.0, 0.0, 0.0, 0.0};
// sa (radians)
inline constexpr double POLY_SATURN[6] = {0.874016757, 21.329910496, 0.0, 0.0, 0.0, 0.0};
// ur (radians)
inline constexpr double POLY_URANUS[6] = {5.481293872, 7.4781598567, 0.0, 0.0, 0.0, 0.0};
// ne_mhb2000 (radians)
inline constexpr double POLY_NEPTUNE[6] = {5.321159, 3.8127774, 0.0, 0.0, 0.0, 0.0};
// pa (radians)
inline constexpr double POLY_GENERAL_PRECESSION[6] = {0.0, 0.02438175, 0.00000538691, 0.0, 0.0, 0.0};
// gamma_bar (arcseconds)
inline constexpr double POLY_GAMMA_BAR[6] = {-0.052928, 10.556378, 0.4932044, -0.00031238, -0.000002788, 0.000000026};
// phi_bar (arcseconds)
inline constexpr double POLY_PHI_BAR[6] = {84381.412819, -46.811016, 0.0511268, 0.00053289, -0.00000044, -0.0000000176};
// psi_bar (arcseconds)
inline constexpr double POLY_PSI_BAR[6] = {-0.041775, 5038.481484, 1.5584175, -0.00018522, -0.000026452, -0.0000000148};
// eps_a (arcseconds)
inline constexpr double POLY_MEAN_OBLIQUITY[6] = {84381.406, -46.836769, -0.0001831, 0.0020034, -0.000000576, -0.0000000434};
// s_plus_xy_half (microarcseconds)
inline constexpr double POLY_S_PLUS_XY_HALF[6] = {94.00, 3808.65, -122.68, -72574.11, 27.98, 15.62};

}  // namespace epochra

#endif  // EPOCHRA_DATA_POLYNOMIAL_IAU2006_HPP
