#ifndef EPOCHRA_UTIL_INT128_HPP
#define EPOCHRA_UTIL_INT128_HPP

// Int128: a signed 128-bit integer, for counts of nanoseconds that 64 bits
// cannot hold (2^63 ns is only 292 years).  GCC and Clang have one built in
// on 64-bit targets; MSVC and 32-bit targets do not, and ISO C++ has none.
// There it is PortableInt128, two 64-bit halves in two's complement with the
// operators of a built-in integer: the same results, bit for bit, for every
// operation whose built-in result is defined (no signed overflow, no division
// by zero, shifts of 0 .. 127).  EPOCHRA_PORTABLE_FALLBACKS forces the
// portable type, so that a build on this machine checks it.

#include <cstdint>
#include <type_traits>

namespace epochra {

class PortableInt128 {
public:
    constexpr PortableInt128() = default;

    // From any integer type, sign- or zero-extended as a built-in conversion does.
    template <typename Integer, typename = std::enable_if_t<std::is_integral<Integer>::value>>
    constexpr PortableInt128(Integer value)  // NOLINT: implicit, as for a built-in integer
        : low_(static_cast<std::uint64_t>(value)), high_(sign_fill(value)) {}

    // To a narrower integer: the low bits, as a built-in conversion keeps
    // them (to bool: whether any bit is set).
    template <typename Integer, typename = std::enable_if_t<std::is_integral<Integer>::value>>
    constexpr explicit operator Integer() const {
        if constexpr (std::is_same<Integer, bool>::value) {
            return (low_ | high_) != 0;
        } else {
            return static_cast<Integer>(low_);
        }
    }

    constexpr std::uint64_t low() const { return low_; }
    constexpr std::uint64_t high() const { return high_; }

    friend constexpr PortableInt128 operator+(PortableInt128 a, PortableInt128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return from_halves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr PortableInt128 operator-(PortableInt128 a) {
        return from_halves(~a.high_ + (a.low_ == 0 ? 1 : 0), ~a.low_ + 1);
    }
    friend constexpr PortableInt128 operator-(PortableInt128 a, PortableInt128 b) {
        return from_halves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    // The low 128 bits of the product, which in two's complement are the
    // signed product wherever that fits.
    friend constexpr PortableInt128 operator*(PortableInt128 a, PortableInt128 b) {
        const PortableInt128 low_product = product_of(a.low_, b.low_);
        return from_halves(low_product.high_ + a.low_ * b.high_ + a.high_ * b.low_,
                           low_product.low_);
    }
    // Quotient rounded toward zero and remainder with the dividend's sign, as
    // for built-in integers.
    friend constexpr PortableInt128 operator/(PortableInt128 a, PortableInt128 b) {
        const PortableInt128 q = unsigned_quotient(magnitude(a), magnitude(b), nullptr);
        return a.negative() != b.negative() ? -q : q;
    }
    friend constexpr PortableInt128 operator%(PortableInt128 a, PortableInt128 b) {
        PortableInt128 r;
        unsigned_quotient(magnitude(a), magnitude(b), &r);
        return a.negative() ? -r : r;
    }
    friend constexpr PortableInt128 operator<<(PortableInt128 a, int shift) {
        if (shift == 0) return a;
        if (shift >= 64) return from_halves(a.low_ << (shift - 64), 0);
        return from_halves((a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift);
    }
    // Arithmetic: the sign bit is copied in, so the shift is a division by
    // 2^shift rounded toward minus infinity (as GCC, Clang and MSVC shift
    // negative built-in integers).
    friend constexpr PortableInt128 operator>>(PortableInt128 a, int shift) {
        const std::uint64_t fill = a.negative() ? ~std::uint64_t{0} : 0;
        if (shift == 0) return a;
        if (shift >= 64) {
            const std::uint64_t low =
                shift == 64 ? a.high_ : (a.high_ >> (shift - 64)) | (fill << (128 - shift));
            return from_halves(fill, low);
        }
        return from_halves((a.high_ >> shift) | (fill << (64 - shift)),
                           (a.low_ >> shift) | (a.high_ << (64 - shift)));
    }

    friend constexpr bool operator==(PortableInt128 a, PortableInt128 b) {
        return a.high_ == b.high_ && a.low_ == b.low_;
    }
    friend constexpr bool operator!=(PortableInt128 a, PortableInt128 b) { return !(a == b); }
    friend constexpr bool operator<(PortableInt128 a, PortableInt128 b) {
        // The high halves compare as signed numbers, the low ones as unsigned.
        if (a.high_ != b.high_) return a.negative() != b.negative() ? a.negative() : a.high_ < b.high_;
        return a.low_ < b.low_;
    }
    friend constexpr bool operator>(PortableInt128 a, PortableInt128 b) { return b < a; }
    friend constexpr bool operator<=(PortableInt128 a, PortableInt128 b) { return !(b < a); }
    friend constexpr bool operator>=(PortableInt128 a, PortableInt128 b) { return !(a < b); }

    constexpr PortableInt128& operator+=(PortableInt128 b) { return *this = *this + b; }
    constexpr PortableInt128& operator-=(PortableInt128 b) { return *this = *this - b; }
    constexpr PortableInt128& operator*=(PortableInt128 b) { return *this = *this * b; }
    constexpr PortableInt128& operator/=(PortableInt128 b) { return *this = *this / b; }
    constexpr PortableInt128& operator%=(PortableInt128 b) { return *this = *this % b; }

private:
    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;

    template <typename Integer>
    static constexpr std::uint64_t sign_fill(Integer value) {
        if constexpr (std::is_signed<Integer>::value) {
            return value < 0 ? ~std::uint64_t{0} : 0;
        } else {
            return 0;
        }
    }
    static constexpr PortableInt128 from_halves(std::uint64_t high, std::uint64_t low) {
        PortableInt128 v;
        v.high_ = high;
        v.low_ = low;
        return v;
    }
    constexpr bool negative() const { return (high_ >> 63) != 0; }
    // |a| as an unsigned 128-bit pattern (the most negative value is its own).
    static constexpr PortableInt128 magnitude(PortableInt128 a) { return a.negative() ? -a : a; }

    // The full 128-bit product of two 64-bit halves, from 32-bit pieces.
    static constexpr PortableInt128 product_of(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
        const std::uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
        return from_halves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                           (middle << 32) | (p00 & 0xffffffffu));
    }

    static constexpr bool unsigned_less(PortableInt128 a, PortableInt128 b) {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    }
    static constexpr int leading_zeros(PortableInt128 a) {
        int n = 0;
        std::uint64_t word = a.high_ != 0 ? a.high_ : a.low_;
        if (a.high_ == 0) n = 64;
        if (word == 0) return 128;
        while ((word >> 63) == 0) {
            word <<= 1;
            ++n;
        }
        return n;
    }
    static constexpr PortableInt128 logical_right(PortableInt128 a, int shift) {
        if (shift == 0) return a;
        if (shift >= 64) return from_halves(0, a.high_ >> (shift - 64));
        return from_halves(a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift)));
    }

    // Unsigned long division, one quotient bit a step, from the divisor
    // aligned under the dividend's top bit: about 20 steps for a count of
    // nanoseconds in centuries divided by a day's.
    static constexpr PortableInt128 unsigned_quotient(PortableInt128 n, PortableInt128 d,
                                                      PortableInt128* remainder) {
        PortableInt128 q;
        if (!unsigned_less(n, d)) {
            const int steps = leading_zeros(d) - leading_zeros(n);
            PortableInt128 aligned = d << steps;
            for (int bit = steps; bit >= 0; --bit) {
                q = q << 1;
                if (!unsigned_less(n, aligned)) {
                    n = n - aligned;
                    q.low_ |= 1;
                }
                aligned = logical_right(aligned, 1);
            }
        }
        if (remainder != nullptr) *remainder = n;
        return q;
    }
};

#if defined(__SIZEOF_INT128__) && !defined(EPOCHRA_PORTABLE_FALLBACKS)
#define EPOCHRA_BUILTIN_INT128 1
// __extension__: the built-in type is GCC's and Clang's, not ISO C++'s, and
// -pedantic would reject it otherwise.
__extension__ typedef __int128 Int128;
#else
#define EPOCHRA_BUILTIN_INT128 0
using Int128 = PortableInt128;
#endif

}  // namespace epochra

#endif  // EPOCHRA_UTIL_INT128_HPP
