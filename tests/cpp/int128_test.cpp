// The portable 128-bit integer, two 64-bit halves: exact values that hold on
// every compiler, and, where the compiler has a built-in 128-bit integer,
// every operator against it on edge and random values, bit for bit.

#include "util/int128.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using epochra::PortableInt128;

// A high half of ALL is the sign extension of a small negative number: -1 is {ALL, ALL} and -3 is
// {ALL, ALL - 2}.
constexpr std::uint64_t ALL = ~std::uint64_t{0};
// 86,400,000,000,000 takes 47 bits, so dividing by it uses a divisor wider than 32 bits.
constexpr std::int64_t NS_PER_DAY = 86400LL * 1000000000LL;

// Both halves are unsigned, so a negative value is written here as its two's complement bits.
struct Halves {
    std::uint64_t high, low;
};

void expect_halves(PortableInt128 value, Halves expected, const char* what) {
    EXPECT_EQ(value.high(), expected.high) << what;
    EXPECT_EQ(value.low(), expected.low) << what;
}

// Expected values worked out by hand (and in Python's integers).
TEST(PortableInt128, ExactValues) {
    const PortableInt128 one = 1;
    // Comes from an unsigned type, so the high half must stay 0; read as a signed number the same
    // 64 bits would be -1.
    const PortableInt128 max64 = std::numeric_limits<std::uint64_t>::max();
    // 2^100 is bit 36 of the high half and 12345 lies in the low one, so a division has to carry
    // its remainder from one half to the other.
    const PortableInt128 big = (one << 100) + 12345;
    // 2^90 has no bits in the low half, which therefore holds just the -5, as 2^64 - 5.
    const PortableInt128 negative = -(one << 90) - 5;
    const struct {
        PortableInt128 value;
        Halves expected;
        const char* what;
    } cases[] = {
        {PortableInt128(-1), {ALL, ALL}, "-1 sign-extended"},
        {PortableInt128(std::numeric_limits<std::int64_t>::min()), {ALL, std::uint64_t{1} << 63}, "int64 min"},
        {max64, {0, ALL}, "uint64 max zero-extended"},
        {max64 + 1, {1, 0}, "carry into the high half"},
        {PortableInt128(0) - 1, {ALL, ALL}, "borrow from the high half"},
        {max64 * max64, {ALL - 1, 1}, "(2^64 - 1)^2"},
        {PortableInt128(-3) * NS_PER_DAY, {ALL, static_cast<std::uint64_t>(-3 * NS_PER_DAY)}, "negative product"},
        {big / NS_PER_DAY, {0, 0x341fffb7a47ca4}, "2^100 + 12345 over a day's nanoseconds"},
        {big % NS_PER_DAY, {0, 0x22d4a5643039}, "its remainder"},
        {negative / NS_PER_DAY, {ALL, 0xfffff2f8001216e1}, "-2^90 - 5 over a day, toward zero"},
        {negative % NS_PER_DAY, {ALL, 0xfffff3617f90fffb}, "its remainder, negative"},
        {PortableInt128(-7) / 2, {ALL, ALL - 2}, "-7 / 2 = -3"},
        {PortableInt128(-7) % 2, {ALL, ALL}, "-7 % 2 = -1"},
        {PortableInt128(-7) >> 1, {ALL, ALL - 3}, "-7 >> 1 = -4, toward minus infinity"},
        {negative >> 127, {ALL, ALL}, "sign filled to the last bit"},
        {one << 127, {std::uint64_t{1} << 63, 0}, "the top bit"},
        {(one << 127) >> 64, {ALL, std::uint64_t{1} << 63}, "the most negative value shifted"},
        {big >> 64, {0, std::uint64_t{1} << 36}, "a shift by a whole half"},
    };
    for (const auto& c : cases) expect_halves(c.value, c.expected, c.what);

    // The high halves must compare as signed numbers; compared unsigned, -1 would be the greatest
    // value of all.
    EXPECT_LT(negative, PortableInt128(-1));
    EXPECT_LT(PortableInt128(-1), PortableInt128(0));
    // {0, ALL} against {1, 0}: the high halves decide, the low halves alone would give the
    // opposite order.
    EXPECT_LT(max64, max64 + 1);
    EXPECT_GT(one << 127 >> 127, one << 126 << 1) << "-1 > the most negative value";
    // Narrowing keeps the low 64 bits; 2^90 is a multiple of 2^64 and vanishes, which leaves -5.
    EXPECT_EQ(static_cast<std::int64_t>(negative), -5);
    EXPECT_FALSE(static_cast<bool>(PortableInt128(0)));
    // The low half of 2^64 is zero, so the test for truth has to look at both halves.
    EXPECT_TRUE(static_cast<bool>(one << 64));
}

#if defined(__SIZEOF_INT128__)

// __extension__ keeps pedantic builds from warning about a type that is not in the C++ standard.
__extension__ typedef __int128 Builtin;
__extension__ typedef unsigned __int128 BuiltinUnsigned;

Halves halves_of(Builtin value) {
    const BuiltinUnsigned bits = static_cast<BuiltinUnsigned>(value);
    return {static_cast<std::uint64_t>(bits >> 64), static_cast<std::uint64_t>(bits)};
}

// Built with the portable type's own shift and addition, so a fault in either shows up in the
// other operators' checks too. The high half goes in zero-extended, and the sum cannot carry
// because the shifted value's low 64 bits are zero.
PortableInt128 portable_of(Builtin value) {
    const Halves h = halves_of(value);
    return (PortableInt128(h.high) << 64) + PortableInt128(h.low);
}

// Edges of both halves and of the nanosecond counts, then random values of
// every width, each also negated.
std::vector<Builtin> operands() {
    const Builtin one = 1;
    // The largest value, 2^127 - 1, is summed from two parts because 1 << 127 less one would
    // overflow the signed type; the most negative one is shifted as unsigned for the same reason.
    std::vector<Builtin> out{0, 1, 2, 3, 7, NS_PER_DAY, NS_PER_DAY - 1,
                             std::numeric_limits<std::int64_t>::max(),
                             static_cast<Builtin>(std::numeric_limits<std::uint64_t>::max()),
                             one << 64, (one << 64) + 1, one << 100, (one << 126) - 1 + (one << 126),
                             static_cast<Builtin>(static_cast<BuiltinUnsigned>(1) << 127)};
    std::mt19937_64 random(128);
    for (int bits = 1; bits <= 127; bits += 3) {
        // The shift below keeps the top `bits` bits of r, so the value lies under 2^bits. With at
        // most 127 bits the sign bit stays clear, and negative values come from the loop that
        // follows.
        const BuiltinUnsigned r = (static_cast<BuiltinUnsigned>(random()) << 64) | random();
        out.push_back(static_cast<Builtin>(r >> (128 - bits)));
    }
    // The size is taken before the loop, since each push_back makes the vector longer and a bound
    // of out.size() would never be reached.
    const std::size_t n = out.size();
    // Negated as unsigned because -(-2^127) does not fit the signed type; modulo 2^128 it gives
    // -2^127 again, so that value and zero are each in the list twice.
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<Builtin>(-static_cast<BuiltinUnsigned>(out[i])));
    return out;
}

TEST(PortableInt128, EveryOperatorGivesTheBuiltInBits) {
    const std::vector<Builtin> values = operands();
    for (Builtin a : values) {
        const PortableInt128 pa = portable_of(a);
        const BuiltinUnsigned ua = static_cast<BuiltinUnsigned>(a);
        expect_halves(-pa, halves_of(static_cast<Builtin>(-ua)), "negation");
        // Shifts run from 0 to 127, the counts the built-in type defines. The left shift is taken
        // on the unsigned bits, the right shift on the signed value so that the sign fills in from
        // the top.
        for (int s = 0; s < 128; ++s) {
            expect_halves(pa << s, halves_of(static_cast<Builtin>(ua << s)), "<<");
            expect_halves(pa >> s, halves_of(a >> s), ">>");
        }
        for (Builtin b : values) {
            const PortableInt128 pb = portable_of(b);
            const BuiltinUnsigned ub = static_cast<BuiltinUnsigned>(b);
            // Sums and products modulo 2^128: unsigned, where the built-in
            // signed ones would overflow.
            expect_halves(pa + pb, halves_of(static_cast<Builtin>(ua + ub)), "+");
            expect_halves(pa - pb, halves_of(static_cast<Builtin>(ua - ub)), "-");
            expect_halves(pa * pb, halves_of(static_cast<Builtin>(ua * ub)), "*");
            // -2^127 / -1 would be 2^127, one more than the type holds, and the built-in division
            // is undefined there as it is for a zero divisor. Both pairs skip only division and
            // remainder.
            const bool overflows = b == -1 && ua == static_cast<BuiltinUnsigned>(1) << 127;
            if (b != 0 && !overflows) {
                expect_halves(pa / pb, halves_of(a / b), "/");
                expect_halves(pa % pb, halves_of(a % b), "%");
            }
            EXPECT_EQ(pa < pb, a < b);
            EXPECT_EQ(pa == pb, a == b);
        }
    }
}

TEST(PortableInt128, ConversionsGiveTheBuiltInBits) {
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max(), -NS_PER_DAY}) {
        expect_halves(PortableInt128(v), halves_of(Builtin{v}), "from int64");
        // The same bits by way of the unsigned type must extend with zeros: -1 becomes {0, ALL},
        // not {ALL, ALL}.
        expect_halves(PortableInt128(static_cast<std::uint64_t>(v)),
                      halves_of(static_cast<Builtin>(static_cast<std::uint64_t>(v))), "from uint64");
        // The cast keeps the low 32 bits, so the largest int64 arrives as -1 and the smallest as
        // 0.
        expect_halves(PortableInt128(static_cast<std::int32_t>(v)),
                      halves_of(Builtin{static_cast<std::int32_t>(v)}), "from int32");
    }
    for (Builtin a : operands()) {
        // Narrowing drops the upper bits whatever the sign, so values that do not fit are compared
        // modulo 2^64 here and modulo 2^32 below.
        EXPECT_EQ(static_cast<std::int64_t>(portable_of(a)), static_cast<std::int64_t>(a));
        EXPECT_EQ(static_cast<std::uint32_t>(portable_of(a)), static_cast<std::uint32_t>(a));
    }
}

#endif

}  // namespace
