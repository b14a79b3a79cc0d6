"""The IAU 1980 nutation series as straight-line C++: the sines and cosines of
its 106 arguments by angle addition from those of the five fundamental ones.

Every argument is an integer combination of l, l', F, D and Omega with small
multipliers, so e^(i alpha) is a product of integer powers of e^(i l),
e^(i l'), ... (e^(i(a + b)) = e^(ia) e^(ib)).  The caller supplies the sine
and cosine of the five arguments (five calls of the C library's sincos on the
full, unreduced angles); the generated function forms their powers by
repeated products, then the phase of every term as a product of powers.
Terms that share their first factors share the partial products: the factors
are taken in one fixed order and every distinct prefix is computed once.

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

ARGUMENTS = ["l", "lp", "f", "d", "om"]  # the CSV's column order
ARGUMENT_NOTES = {
    "l": "l, mean anomaly of the Moon",
    "lp": "l', mean anomaly of the Sun",
    "f": "F, Moon's mean argument of latitude",
    "d": "D, mean elongation of the Moon from the Sun",
    "om": "Omega, longitude of the Moon's ascending node",
}
# Order in which the factors of each term are multiplied.  Of the 120 orders
# this one shares the most prefixes between the 106 terms (98 products).
FACTOR_ORDER = ["f", "om", "l", "d", "lp"]


def power_name(argument: str, k: int) -> str:
    return f"{argument}{k}"


def node_name(prefix: tuple[tuple[str, int], ...]) -> str:
    return "_".join(f"{a}{'m' if k < 0 else ''}{abs(k)}" for a, k in prefix)


def _literal(text: str) -> str:
    float(text)
    return text if any(c in text for c in ".eE") else text + ".0"


def kernel_header(rows: list[list[str]], banner: str) -> str:
    multipliers = [[int(v) for v in row[:5]] for row in rows]
    largest = {a: max(abs(m[i]) for m in multipliers) for i, a in enumerate(ARGUMENTS)}

    out: list[str] = [banner.rstrip("\n"), ""]
    guard = "EPOCHRA_DATA_NUTATION_IAU1980_KERNEL_HPP"
    out += [f"#ifndef {guard}", f"#define {guard}", "", "#include <array>", "",
            '#include "frames/angles.hpp"', "", "namespace epochra {", ""]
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
        "    Real t, Real sin_l, Real cos_l, Real sin_lp, Real cos_lp, Real sin_f, Real cos_f,",
        "    Real sin_d, Real cos_d, Real sin_om, Real cos_om) {",
    ]
    # Statements as (names defined, names used, text), so
    # that a pass from the end can drop whatever no sum needs.
    statements: list[tuple[list[str], set[str], str]] = []

    def define(names: list[str], text: str) -> None:
        used = {w for w in text.replace("(", " ").replace(")", " ").replace(";", " ").split()
                if w.startswith(("c_", "s_", "cos_", "sin_"))}
        statements.append((names, used - set(names), text))

    # Powers e^(i k x), k = 1 .. largest |multiplier| of each argument.
    for a in ARGUMENTS:
        statements.append(([], set(), f"// Powers of e^(i x), x = {ARGUMENT_NOTES[a]}."))
        one = power_name(a, 1)
        define([f"c_{one}"], f"const Real c_{one} = cos_{a};")
        define([f"s_{one}"], f"const Real s_{one} = sin_{a};")
        for k in range(2, largest[a] + 1):
            h, r = k // 2, k - k // 2  # the two nearest halves
            x, y, z = power_name(a, h), power_name(a, r), power_name(a, k)
            define([f"c_{z}"], f"const Real c_{z} = c_{x} * c_{y} - s_{x} * s_{y};")
            define([f"s_{z}"], f"const Real s_{z} = s_{x} * c_{y} + c_{x} * s_{y};")

    # Partial products, one per distinct prefix in FACTOR_ORDER.  A single
    # positive factor is the power itself; a negative one its conjugate.
    statements.append(([], set(), "// Products of the powers, shared between terms."))
    names: dict[tuple[tuple[str, int], ...], str] = {}
    leaves: list[str] = []
    for m in multipliers:
        factors = [(a, m[ARGUMENTS.index(a)]) for a in FACTOR_ORDER if m[ARGUMENTS.index(a)] != 0]
        assert factors, "a term with no argument"
        prefix: tuple[tuple[str, int], ...] = ()
        for a, k in factors:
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
                define([f"c_{name}"], f"const Real c_{name} = c_{p};")
                define([f"s_{name}"], f"const Real s_{name} = -s_{p};")
                continue
            q = names[parent]
            if k > 0:
                define([f"c_{name}"], f"const Real c_{name} = c_{q} * c_{p} - s_{q} * s_{p};")
                define([f"s_{name}"], f"const Real s_{name} = s_{q} * c_{p} + c_{q} * s_{p};")
            else:
                define([f"c_{name}"], f"const Real c_{name} = c_{q} * c_{p} + s_{q} * s_{p};")
                define([f"s_{name}"], f"const Real s_{name} = s_{q} * c_{p} - c_{q} * s_{p};")
        leaves.append(names[prefix])

    sums: list[str] = ["// The sums, term by term in the table's order.",
                       "Real delta_psi{};  // +0.0 in every lane", "Real delta_epsilon{};"]
    needed: set[str] = set()
    for number, (row, leaf) in enumerate(zip(rows, leaves), start=1):
        p6, p7, p8, p9 = (_literal(v) for v in row[5:9])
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

    kept: list[str] = []
    for defined, used, text in reversed(statements):
        if defined and not needed.intersection(defined):
            continue
        needed |= used
        kept.append(text)
    body = list(reversed(kept)) + sums
    out += ["    " + line for line in body]
    out += ["}", "", "}  // namespace epochra", "", f"#endif  // {guard}", ""]
    return "\n".join(out)
