#ifndef EPOCHRA_UTIL_FLOOR_DIVISION_HPP
#define EPOCHRA_UTIL_FLOOR_DIVISION_HPP

// Integer division rounded towards minus infinity, and the remainder that
// goes with it (of the divisor's sign).  C++ division truncates towards zero,
// which puts an instant one nanosecond before midnight on the day after,
// a day before the epoch in day 0, a week before the GPS epoch in week 0.
// For any integer type with /, %, < and !=, the 128-bit count included.

namespace epochra {

template <typename Int>
constexpr Int floor_div(Int n, Int d) {
    const Int q = n / d;
    return (n % d != Int(0) && ((n < Int(0)) != (d < Int(0)))) ? q - Int(1) : q;
}

template <typename Int>
struct FloorDivision {
    Int quotient;
    Int remainder;  // n - quotient * d: 0 <= remainder < d for d > 0
};

template <typename Int>
constexpr FloorDivision<Int> floor_divmod(Int n, Int d) {
    const Int q = floor_div(n, d);
    return {q, n - q * d};
}

}  // namespace epochra

#endif  // EPOCHRA_UTIL_FLOOR_DIVISION_HPP
