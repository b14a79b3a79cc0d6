#ifndef EPOCHRA_FRAMES_FAST_SIN_COS_HPP
#define EPOCHRA_FRAMES_FAST_SIN_COS_HPP

// Sine and cosine of many angles of moderate size at once, for the nutation
// series: 106 terms per instant, so this is the hottest loop of the module.
//
// The angle is reduced by multiples of pi/2 (Cody and Waite, with pi/2 split
// so that n * PIO2_HI is exact for |n| < 2^20), leaving a head and a tail that
// hold the remainder to about 2^-85 of pi/2; minimax polynomials of degree 13
// and 14 on [-pi/4, pi/4] give the sine and the cosine (the coefficients of
// the classic public-domain kernels, Sun Microsystems 1993).  The results lie
// within about 1 ulp of the correctly rounded values, and the same angles
// given to the C library's sincos agree to within 2e-16 (tests/cpp).  Angles
// outside +-FAST_SIN_COS_LIMIT (or not finite) go to the C library instead,
// so every finite angle gets its sine and cosine.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace epochra {

// |angle| below which the reduction above is exact enough: n < 2^19.
inline constexpr double FAST_SIN_COS_LIMIT = 823550.0;

namespace fast_sin_cos_detail {

inline constexpr double TWO_OVER_PI = 6.36619772367581382433e-01;
inline constexpr double PIO2_HI = 1.57079632673412561417e+00;     // first 33 bits of pi/2
inline constexpr double PIO2_HI_TAIL = 6.07710050650619224932e-11;  // pi/2 - PIO2_HI
// 1.5 * 2^52: adding and subtracting it rounds a double below 2^51 to an integer.
inline constexpr double ROUNDING_SHIFT = 6755399441055744.0;

inline std::uint64_t bits_of(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double double_of(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

inline double sin_kernel(double x, double tail) {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x - ((z * (0.5 * tail - v * r) - tail) - v * S1);
}

inline double cos_kernel(double x, double tail) {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - x * tail));
}

}  // namespace fast_sin_cos_detail

// s[i] = sin(angle[i]), c[i] = cos(angle[i]) for i < count.
inline void sin_cos_many(const double* angle, double* s, double* c, std::size_t count) {
    using namespace fast_sin_cos_detail;
    bool moderate = true;
    for (std::size_t i = 0; i < count; ++i) moderate &= std::fabs(angle[i]) < FAST_SIN_COS_LIMIT;
    if (!moderate) {
        for (std::size_t i = 0; i < count; ++i) ::sincos(angle[i], &s[i], &c[i]);
        return;
    }
    // Branch-free, so that the loop vectorises: the quadrant and the choice of
    // sine or cosine and of sign are made on the bits.
    for (std::size_t i = 0; i < count; ++i) {
        const double x = angle[i];
        const double shifted = x * TWO_OVER_PI + ROUNDING_SHIFT;
        const double n = shifted - ROUNDING_SHIFT;  // nearest integer to x / (pi/2)
        const double r = x - n * PIO2_HI;  // exact: n * PIO2_HI has at most 53 bits
        const double w = n * PIO2_HI_TAIL;
        const double head = r - w;
        const double tail = (r - head) - w;
        const std::uint64_t sine = bits_of(sin_kernel(head, tail));
        const std::uint64_t cosine = bits_of(cos_kernel(head, tail));
        // n mod 4 sits in the low bits of the shifted sum.  Quadrant q turns
        // (sin, cos) of the remainder by q quarter turns: odd quadrants swap
        // them, quadrants 2 and 3 negate the sine, 1 and 2 the cosine.
        const std::uint64_t quadrant = bits_of(shifted);
        const std::uint64_t swap = 0 - (quadrant & 1);
        const std::uint64_t sine_sign = (quadrant & 2) << 62;
        const std::uint64_t cosine_sign = ((quadrant + 1) & 2) << 62;
        s[i] = double_of(((sine & ~swap) | (cosine & swap)) ^ sine_sign);
        c[i] = double_of(((cosine & ~swap) | (sine & swap)) ^ cosine_sign);
    }
}

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_FAST_SIN_COS_HPP
