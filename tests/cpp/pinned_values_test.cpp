// Every value of the instants in tests/pinned/instants.txt, computed by this
// build, against the values pinned there (see tests/pinned/README.md).  A
// value may differ from its pinned one by at most PINNED_ULPS units in the
// last place of its scale: for a quantity, the largest magnitude it takes in
// the file; for a matrix entry, 1 (entries are sums of products of sines and
// cosines, whose rounding errors are absolute).  The figures behind 4: a C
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

namespace {

using epochra::tools::VALUE_COUNT;

constexpr double PINNED_ULPS = 4;

struct PinnedInstant {
    long fields[7];
    std::array<double, VALUE_COUNT> values;
};

std::vector<PinnedInstant> read_pinned(const std::string& path) {
    std::ifstream file(path);
    std::vector<PinnedInstant> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        PinnedInstant row;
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

TEST(PinnedValues, EveryValueWithinAFewUnitsOfItsScale) {
    const std::vector<PinnedInstant> pinned = read_pinned(EPOCHRA_PINNED_VALUES);
    ASSERT_GT(pinned.size(), 2000u) << EPOCHRA_PINNED_VALUES;

    std::array<double, VALUE_COUNT> scale;
    for (int k = 0; k < VALUE_COUNT; ++k) {
        scale[k] = 1.0;
        if (k < epochra::tools::SCALAR_COUNT) {
            scale[k] = 0.0;
            for (const PinnedInstant& p : pinned)
                scale[k] = std::max(scale[k], std::abs(p.values[k]));
        }
    }
    std::array<double, VALUE_COUNT> worst{};  // units of the scale's last place
    std::array<int, VALUE_COUNT> differing{};
    for (const PinnedInstant& p : pinned) {
        const long* f = p.fields;
        const epochra::DateTime d(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
        const auto values = epochra::tools::instant_values(d);
        for (int k = 0; k < VALUE_COUNT; ++k) {
            if (values[k] == p.values[k]) continue;
            ++differing[k];
            worst[k] = std::max(worst[k], std::abs(values[k] - p.values[k]) / ulp(scale[k]));
        }
    }
    for (int k = 0; k < VALUE_COUNT; ++k) {
        if (differing[k] == 0) continue;
        std::printf("%-15s value %2d: %4d of %zu instants differ, by up to %.3g units\n",
                    epochra::tools::value_name(k), k, differing[k], pinned.size(), worst[k]);
        EXPECT_LE(worst[k], PINNED_ULPS) << epochra::tools::value_name(k) << " (value " << k << ")";
    }
}

}  // namespace
