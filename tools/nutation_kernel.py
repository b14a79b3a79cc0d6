"""The IAU 1980 nutation series as straight-line C++: the sines and cosines of
its 106 arguments by angle addition from those of the five fundamental ones.

Every argument is an integer combination of l, l', F, D and Omega with small
multipliers, so e^(i alpha) is a product of integer powers of e^(i l),
e^(i l'), ... (e^(i(a + b)) = e^(ia) e^(ib)).  The caller supplies the sine
and cosine of the five arguments in one struct, FundamentalPhases (five calls
of the C library's sincos on the full, unreduced angles); the generated
function forms their powers by repeated products, then the phase of every
term as a product of powers.
Terms that share their first factors share the partial products: the factors
are taken in one fixed order and every distinct prefix is computed once.  The
order is the one, of all 120, that needs the fewest products; the generator
counts them for every order and refuses to write the file if that changes.

The products are exact in the arguments (nothing rounds an argument of a few
thousand radians), so the series is at least as accurate as evaluating each
sine of a rounded argument; its rounding errors are a few units in the last
place of quantities of size 1, scaled by amplitudes below 1e-4 rad.

The series is a template over its number type: double for one instant, a
vector of doubles (one instant per lane) for a batch.  It uses only IEEE
additions, subtractions, multiplications and divisions, each rounded alone
(the build forbids contraction into fused multiply-adds), so every lane of a
batch gives exactly the bits of the same instant computed alone.  It is
forced inline so that a caller compiled for a wider instruction set (the
batched sequences) compiles it for that set too, with no call between them.

Called from generate_tables.py, which writes the file with the other tables.
"""

from __future__ import annotations

import itertools
from typing import NamedTuple

from cpp_literals import as_double_literal

STEM = "nutation_iau1980_series"  # the generated header, src/data/STEM.hpp
ARGUMENTS = ["l", "lp", "f", "d", "om"]  # the CSV's column order
ARGUMENT_NOTES = {
    "l": "l, mean anomaly of the Moon",
    "lp": "l', mean anomaly of the Sun",
    "f": "F, Moon's mean argument of latitude",
    "d": "D, mean elongation of the Moon from the Sun",
    "om": "Omega, longitude of the Moon's ascending node",
}
# Order in which the factors of each term are multiplied: of the 120 orders,
# one that needs the fewest products (best_factor_orders checks it).
FACTOR_ORDER = ("f", "om", "l", "d", "lp")

# A factor of a term: an argument and its (nonzero) multiplier.
Factor = tuple[str, int]


def power_name(argument: str, k: int) -> str:
    return f"{argument}{k}"


def node_name(prefix: tuple[Factor, ...]) -> str:
    return "_".join(f"{a}{'m' if k < 0 else ''}{abs(k)}" for a, k in prefix)


def factors(multipliers: list[int], order: tuple[str, ...]) -> list[Factor]:
    """The term's nonzero factors, in the given order of the arguments."""
    return [(a, multipliers[ARGUMENTS.index(a)]) for a in order
            if multipliers[ARGUMENTS.index(a)] != 0]


def product_count(terms: list[list[int]], order: tuple[str, ...]) -> int:
    """How many partial products the series needs with the factors in this
    order: one per distinct prefix, except a lone positive power (which is
    the power itself)."""
    prefixes = {tuple(factors(m, order)[:n])
                for m in terms for n in range(1, len(factors(m, order)) + 1)}
    return sum(1 for p in prefixes if len(p) > 1 or p[0][1] < 0)


def best_factor_orders(terms: list[list[int]]) -> tuple[int, list[tuple[str, ...]]]:
    """The fewest products any of the 120 orders needs, and the orders that do."""
    counts = {order: product_count(terms, order) for order in itertools.permutations(ARGUMENTS)}
    fewest = min(counts.values())
    return fewest, [order for order, n in counts.items() if n == fewest]


class Statement(NamedTuple):
    """One line of the function body: the names it defines, the names it
    reads (kept as data, so that unneeded lines can be dropped) and its text."""
    defines: tuple[str, ...]
    uses: tuple[str, ...]
    text: str


def comment(text: str) -> Statement:
    return Statement((), (), f"// {text}")


def assign(name: str, expression: str, *uses: str) -> Statement:
    return Statement((name,), uses, f"const Real {name} = {expression};")


def complex_product(z: str, x: str, y: str, conjugate_y: bool) -> list[Statement]:
    """e^(i z) = e^(i x) e^(+-i y): cosine and sine of z from those of x and y."""
    cx, sx, cy, sy = f"c_{x}", f"s_{x}", f"c_{y}", f"s_{y}"
    operands = (cx, cy, sx, sy)
    if conjugate_y:
        return [assign(f"c_{z}", f"{cx} * {cy} + {sx} * {sy}", *operands),
                assign(f"s_{z}", f"{sx} * {cy} - {cx} * {sy}", *operands)]
    return [assign(f"c_{z}", f"{cx} * {cy} - {sx} * {sy}", *operands),
            assign(f"s_{z}", f"{sx} * {cy} + {cx} * {sy}", *operands)]


def phases_struct() -> list[str]:
    width = max(len(a) for a in ARGUMENTS)
    lines = [
        "// e^(i x) of the five fundamental arguments x, as sine and cosine, from",
        "// which the series builds every term's phase.  Real as for the series.",
        "template <typename Real>",
        "struct FundamentalPhases {",
    ]
    lines += [f"    Real sin_{a}, cos_{a};{' ' * (2 * (width - len(a)) + 2)}// {ARGUMENT_NOTES[a]}"
              for a in ARGUMENTS]
    lines += [
        "};",
        "",
        "// The phases of N instants in vector lanes, one vector of N doubles per",
        "// member: lane k of each member holds that member of sources[k].  Forced",
        "// inline, so that it is compiled for the instruction set of its caller.",
        "template <typename Lanes, int N>",
        "[[gnu::always_inline]] inline FundamentalPhases<Lanes> phases_in_lanes(",
        "    const FundamentalPhases<double> (&sources)[N]) {",
        "    static_assert(sizeof(Lanes) == N * sizeof(double), \"one double per lane\");",
        "    FundamentalPhases<Lanes> lanes;",
        "    double member[N];",
    ]
    for a in ARGUMENTS:
        for part in ("sin", "cos"):
            name = f"{part}_{a}"
            lines += [f"    for (int k = 0; k < N; ++k) member[k] = sources[k].{name};",
                      f"    std::memcpy(&lanes.{name}, member, sizeof member);"]
    lines += ["    return lanes;", "}", ""]
    return lines


def series_header(rows: list[list[str]], banner: str) -> str:
    multipliers = [[int(v) for v in row[:5]] for row in rows]
    largest = {a: max(abs(m[i]) for m in multipliers) for i, a in enumerate(ARGUMENTS)}
    fewest, best = best_factor_orders(multipliers)
    assert FACTOR_ORDER in best, f"FACTOR_ORDER needs more than {fewest} products; take one of {best}"

    out: list[str] = [banner.rstrip("\n"), ""]
    guard = f"EPOCHRA_DATA_{STEM.upper()}_HPP"
    out += [f"#ifndef {guard}", f"#define {guard}", "", "#include <array>", "#include <cstring>", "",
            '#include "util/angles.hpp"', "", "namespace epochra {", ""]
    out += phases_struct()
    out += [
        "// IAU 1980 nutation: {delta psi, delta epsilon} in radians at t Julian",
        "// centuries of TT, from the sine and cosine of the five fundamental",
        "// arguments.  Each term's sine and cosine is a product of powers of",
        "// e^(i l), e^(i l'), e^(i F), e^(i D), e^(i Omega) (angle addition); powers",
        "// with negative exponents are conjugates.  Amplitudes: (rate * t + constant)",
        "// in 0.0001\", / 36000000 to degrees, * pi / 180 to radians; the terms",
        "// without rates have theirs folded at compile time, in the same order.",
        "//",
        "// Real is double, or a vector of doubles holding one instant per lane:",
        "// only +, -, * and / of Real, and double constants times Real, so every lane",
        "// rounds exactly as the same instant alone.",
        "template <typename Real>",
        "[[gnu::always_inline]] inline std::array<Real, 2> nutation_iau1980_series(",
        "    Real t, const FundamentalPhases<Real>& phases) {",
    ]
    statements: list[Statement] = []

    # Powers e^(i k x), k = 1 .. largest |multiplier| of each argument.
    for a in ARGUMENTS:
        statements.append(comment(f"Powers of e^(i x), x = {ARGUMENT_NOTES[a]}."))
        one = power_name(a, 1)
        statements.append(assign(f"c_{one}", f"phases.cos_{a}"))
        statements.append(assign(f"s_{one}", f"phases.sin_{a}"))
        for k in range(2, largest[a] + 1):
            h, r = k // 2, k - k // 2  # the two nearest halves
            statements += complex_product(power_name(a, k), power_name(a, h), power_name(a, r),
                                          conjugate_y=False)

    # Partial products, one per distinct prefix in FACTOR_ORDER.  A single
    # positive factor is the power itself; a negative one its conjugate.
    statements.append(comment(f"Products of the powers, shared between terms: {fewest}, the fewest "
                              "of any order of the factors."))
    names: dict[tuple[Factor, ...], str] = {}
    leaves: list[str] = []
    for m in multipliers:
        term = factors(m, FACTOR_ORDER)
        assert term, "a term with no argument"
        prefix: tuple[Factor, ...] = ()
        for a, k in term:
            parent = prefix
            prefix = prefix + ((a, k),)
            if prefix in names:
                continue
            p = power_name(a, abs(k))
            if not parent and k > 0:
                names[prefix] = p
                continue
            name = names[prefix] = node_name(prefix)
            if not parent:
                statements.append(assign(f"c_{name}", f"c_{p}", f"c_{p}"))
                statements.append(assign(f"s_{name}", f"-s_{p}", f"s_{p}"))
            else:
                statements += complex_product(name, names[parent], p, conjugate_y=k < 0)
        leaves.append(names[prefix])

    sums: list[str] = ["// The sums, term by term in the table's order.",
                       "Real delta_psi{};  // +0.0 in every lane", "Real delta_epsilon{};"]
    needed: set[str] = set()
    for number, (row, leaf) in enumerate(zip(rows, leaves), start=1):
        p6, p7, p8, p9 = (as_double_literal(v) for v in row[5:9])
        for total, constant, rate, phase in (("delta_psi", p6, p7, "s"),
                                             ("delta_epsilon", p8, p9, "c")):
            if float(rate) == 0.0:
                if float(constant) == 0.0:
                    continue  # adds nothing
                sums.append(f"{{ constexpr double a = ({constant} / 36000000) * PI / 180;  "
                            f"// row {number}")
                sums.append(f"  {total} += a * {phase}_{leaf}; }}")
            else:
                sums.append(f"{total} += ((({rate} * t + {constant}) / 36000000) * PI / 180) * "
                            f"{phase}_{leaf};  // row {number}")
            needed.add(f"{phase}_{leaf}")
    sums.append("return {delta_psi, delta_epsilon};")

    # A pass from the end drops whatever no sum needs.
    kept: list[str] = []
    for statement in reversed(statements):
        if statement.defines and not needed.intersection(statement.defines):
            continue
        needed.update(statement.uses)
        kept.append(statement.text)
    body = list(reversed(kept)) + sums
    out += ["    " + line for line in body]
    out += ["}", "", "}  // namespace epochra", "", f"#endif  // {guard}", ""]
    return "\n".join(out)
