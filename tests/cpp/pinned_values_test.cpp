// Every value of the instants in tests/pinned/instants.txt, and of the
// IAU 2006/2000A chain at those in tests/pinned/modern.txt, computed by this
// build, against the values pinned there (see tests/pinned/README.md).  A
// value may differ from its pinned one by at most PINNED_ULPS units in the
// last place of its scale: for a quantity, the largest magnitude it takes in
// the file; for a matrix entry, 1 (entries are sums of products of sines and
// cosines, whose rounding errors are absolute), and so for the CIP's X and Y,
// entries of a matrix (tools/modern_values.hpp).  The figures behind 4: a C
// library's other sine and cosine (glibc's paths without FMA) move values by
// 0.5 unit of scale at most; a build with contraction (-ffp-contract=fast
// -march=haswell) moves gmst by 9760 and itrf_to_j2000 by 39000.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "instant_values.hpp"
#include "modern_values.hpp"

namespace {

using epochra::tools::MODERN_VALUE_COUNT;
using epochra::tools::VALUE_COUNT;

constexpr double PINNED_ULPS = 4;

template <std::size_t Count>
struct PinnedRow {
    long fields[7];
    std::array<double, Count> values;
};
using PinnedInstant = PinnedRow<static_cast<std::size_t>(VALUE_COUNT)>;

template <std::size_t Count = VALUE_COUNT>
std::vector<PinnedRow<Count>> read_pinned(const std::string& path) {
    std::ifstream file(path);
    std::vector<PinnedRow<Count>> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        PinnedRow<Count> row;
        for (long& f : row.fields) in >> f;
        for (double& v : row.values) {
            std::string text;
            in >> text;
            v = std::strtod(text.c_str(), nullptr);  // C99 hexadecimal floats
        }
        if (in.fail()) ADD_FAILURE() << "unreadable line: " << line.substr(0, 60);
        rows.push_back(row);
    }
    return rows;
}

double ulp(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()) - x; }

// The differences of `computed` from the pinned rows, value by value, in
// units of the last place of each value's scale: the largest magnitude that
// value scale_of(k) takes in the file, or 1 where scale_of(k) is -1 (a matrix
// entry).
template <std::size_t Count, typename Name, typename ScaleOf>
void expect_within_pinned_ulps(const std::vector<PinnedRow<Count>>& pinned,
                               const std::vector<std::array<double, Count>>& computed,
                               ScaleOf scale_of, Name name) {
    ASSERT_EQ(pinned.size(), computed.size());
    std::array<double, Count> scale;
    for (std::size_t k = 0; k < Count; ++k) {
        scale[k] = 1.0;
        const int of = scale_of(static_cast<int>(k));
        if (of >= 0) {
            scale[k] = 0.0;
            for (const auto& p : pinned) {
                scale[k] = std::max(scale[k], std::abs(p.values[static_cast<std::size_t>(of)]));
            }
        }
    }
    std::array<double, Count> worst{};
    std::array<int, Count> differing{};
    for (std::size_t i = 0; i < pinned.size(); ++i) {
        for (std::size_t k = 0; k < Count; ++k) {
            if (computed[i][k] == pinned[i].values[k]) continue;
            ++differing[k];
            worst[k] = std::max(worst[k],
                                std::abs(computed[i][k] - pinned[i].values[k]) / ulp(scale[k]));
        }
    }
    for (std::size_t k = 0; k < Count; ++k) {
        if (differing[k] == 0) continue;
        const int value = static_cast<int>(k);
        std::printf("%-28s value %2d: %4d of %zu instants differ, by up to %.3g units\n",
                    name(value), value, differing[k], pinned.size(), worst[k]);
        EXPECT_LE(worst[k], PINNED_ULPS) << name(value) << " (value " << value << ")";
    }
}

TEST(PinnedValues, EveryValueWithinAFewUnitsOfItsScale) {
    const std::vector<PinnedInstant> pinned = read_pinned(EPOCHRA_PINNED_VALUES);
    ASSERT_GT(pinned.size(), 2000u) << EPOCHRA_PINNED_VALUES;
    std::vector<std::array<double, VALUE_COUNT>> computed;
    for (const PinnedInstant& p : pinned) {
        const long* f = p.fields;
        computed.push_back(epochra::tools::instant_values(
            epochra::DateTime(f[0], f[1], f[2], f[3], f[4], f[5], f[6])));
    }
    expect_within_pinned_ulps(
        pinned, computed, [](int k) { return k < epochra::tools::SCALAR_COUNT ? k : -1; },
        epochra::tools::value_name);
}

// The model's values and matrices come from the column code that
// epochra_numpy runs, all instants at once.
TEST(PinnedValues, EveryValueOfTheIau2006ChainWithinAFewUnitsOfItsScale) {
    const auto pinned =
        read_pinned<static_cast<std::size_t>(MODERN_VALUE_COUNT)>(EPOCHRA_PINNED_MODERN_VALUES);
    ASSERT_GT(pinned.size(), 2000u) << EPOCHRA_PINNED_MODERN_VALUES;
    std::vector<epochra::tools::InstantFields> instants;
    for (const auto& p : pinned) {
        const long* f = p.fields;
        instants.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    expect_within_pinned_ulps(pinned, epochra::tools::modern_values(instants),
                              epochra::tools::modern_value_scale,
                              epochra::tools::modern_value_name);
}

}  // namespace
