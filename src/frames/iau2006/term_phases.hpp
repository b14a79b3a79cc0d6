#ifndef EPOCHRA_FRAMES_IAU2006_TERM_PHASES_HPP
#define EPOCHRA_FRAMES_IAU2006_TERM_PHASES_HPP

// The sines and cosines of a series' arguments by angle addition.  Every
// argument is an integer combination sum_j m_j a_j of a few fundamental
// arguments, so e^(i sum m_j a_j) is the product of the e^(i m_j a_j).  Per
// instant: one sine and cosine per fundamental argument, its multiples
// e^(i k a) for |k| up to the largest in the series by repeated products, then
// each term's phase as the product of its factors (3.4 a term on average,
// shared between terms where they begin alike), instead of one sine and
// cosine of a sum of up to 13 products.
//
// Accuracy: the multiples carry a relative error of about |k| units in the
// last place, |k| <= 21, and the largest multiples belong to the planetary
// terms, whose amplitudes are below 1e-9 rad; the luni-solar terms of 1e-4
// rad take multiples of at most 6.  Against one sine of each summed argument
// the series differ by below 1e-18 rad (tools/check_cip_chain.py).

#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace epochra {
namespace iau2006 {

// Room for every multiple -K .. K of every argument of one series (the
// planetary nutation needs 193).
inline constexpr int PHASE_TABLE_SIZE = 256;
inline constexpr int MAX_ARGUMENTS = 13;

struct PhaseTable {
    double cos_of[PHASE_TABLE_SIZE];
    double sin_of[PHASE_TABLE_SIZE];
};

// A series' term phases as a tree of products.  Node 0 is e^(i 0) = 1; every
// other node is its parent node times one entry of the phase table, and the
// nodes are numbered so that a parent comes before its children.  A term's
// phase is one node: its factors taken in the order of the arguments, with
// the terms that begin with the same factors sharing the nodes of that
// beginning (the IAU 2000A series: 2090 products for its 4639 factors).  Argument
// j takes the table entries centre[j] - largest[j] .. centre[j] + largest[j],
// multiple k at centre[j] + k.
struct SeriesProducts {
    int arguments = 0;
    int largest[MAX_ARGUMENTS] = {};
    int centre[MAX_ARGUMENTS] = {};
    std::vector<int> parent;                   // by node, from node 1
    std::vector<unsigned char> factor;         // by node: index into the phase table
    std::vector<int> term_node;                // by term
};

// Room for the nodes of the largest series (1176 for the planetary nutation).
inline constexpr int MAX_NODES = 2048;

// The products of a series whose terms carry `multipliers[arguments]`; the
// largest multiple of each argument is found in the terms themselves.
template <class Term>
SeriesProducts series_products(const Term* terms, int count, int arguments);

// The phase table at one instant, from the fundamental arguments (radians).
void fill_phase_table(const double* angles, const SeriesProducts& products, PhaseTable& table);

// Every node's phase, cos into c[] and sin into s[] (MAX_NODES entries).
inline void evaluate_products(const SeriesProducts& products, const PhaseTable& table, double* c,
                              double* s) {
    c[0] = 1.0;
    s[0] = 0.0;
    const int nodes = static_cast<int>(products.parent.size());
    for (int n = 1; n < nodes; ++n) {
        const int p = products.parent[n];
        const double ck = table.cos_of[products.factor[n]];
        const double sk = table.sin_of[products.factor[n]];
        c[n] = c[p] * ck - s[p] * sk;
        s[n] = s[p] * ck + c[p] * sk;
    }
}

template <class Term>
SeriesProducts series_products(const Term* terms, int count, int arguments) {
    SeriesProducts f;
    f.arguments = arguments;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < arguments; ++j) {
            const int m = terms[i].multipliers[j];
            const int k = m < 0 ? -m : m;
            if (k > f.largest[j]) f.largest[j] = k;
        }
    }
    int next = 0;
    for (int j = 0; j < arguments; ++j) {
        f.centre[j] = next + f.largest[j];
        next += 2 * f.largest[j] + 1;
    }
    // Tables too small for the series are a fault of this file, found at the
    // first use, never a wrong result.
    if (next > PHASE_TABLE_SIZE) throw std::length_error("phase table too small for the series");
    // The tree, built term by term: (parent, factor) -> node.
    std::map<std::pair<int, int>, int> children;
    f.parent.push_back(0);
    f.factor.push_back(0);
    for (int i = 0; i < count; ++i) {
        int node = 0;
        for (int j = 0; j < arguments; ++j) {
            const int m = terms[i].multipliers[j];
            if (m == 0) continue;
            const int entry = f.centre[j] + m;
            const auto found = children.find({node, entry});
            if (found != children.end()) {
                node = found->second;
                continue;
            }
            const int child = static_cast<int>(f.parent.size());
            children.emplace(std::make_pair(node, entry), child);
            f.parent.push_back(node);
            f.factor.push_back(static_cast<unsigned char>(entry));
            node = child;
        }
        f.term_node.push_back(node);
    }
    if (f.parent.size() > static_cast<std::size_t>(MAX_NODES)) {
        throw std::length_error("too many products for the node arrays");
    }
    return f;
}

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_TERM_PHASES_HPP
