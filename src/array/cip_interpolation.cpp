#include "array/cip_interpolation.hpp"

#include <algorithm>
#include <cmath>

#include "array/utc_day_cursor.hpp"
#include "time/two_part_dates.hpp"
#include "util/huge_pages.hpp"

namespace epochra {

namespace {

constexpr int BEFORE = 3;            // nodes taken before the interval's start
constexpr int POINTS = 8;            // k - 3 .. k + 4: degree 7

// The Lagrange weight of node j at offset u is
//   prod over m != j of (u - (m - BEFORE)) / (j - m);
// the denominators are whole numbers, and their reciprocals are taken once.
struct InverseDenominators {
    double of[POINTS];
};

constexpr InverseDenominators inverse_denominators() {
    InverseDenominators d{};
    for (int j = 0; j < POINTS; ++j) {
        double product = 1.0;
        for (int m = 0; m < POINTS; ++m) {
            if (m != j) product *= static_cast<double>(j - m);
        }
        d.of[j] = 1.0 / product;
    }
    return d;
}
constexpr InverseDenominators INVERSE_DENOMINATORS = inverse_denominators();

}  // namespace

CipInterpolation::CipInterpolation(std::size_t count) {
    // Two columns of the instants' size: on huge pages, a few faults.
    interval_.reserve(count);
    advise_huge_pages(interval_.data(), count * sizeof(std::int64_t));
    interval_.resize(count);
    offset_.reserve(count);
    advise_huge_pages(offset_.data(), count * sizeof(double));
    offset_.resize(count);
}

void CipInterpolation::place(const CalendarColumns& fields, const double* tai_minus_utc,
                             std::size_t begin, std::size_t end) {
    UtcDayCursor days(fields);
    for (std::size_t i = begin; i < end; ++i) {
        place(i, two_part_date(days.at(i), TwoPartScale::tt, tai_minus_utc[i]));
    }
}

std::size_t CipInterpolation::gather_nodes() {
    nodes_.clear();
    first_node_.clear();
    // Each interval's nodes after those of the intervals below it: where
    // they overlap, the nodes already there are the start of its own, so
    // its first node is POINTS from the end once it is added.
    auto add_interval = [this](std::int64_t k) {
        for (std::int64_t j = k - BEFORE; j < k - BEFORE + POINTS; ++j) {
            if (nodes_.empty() || j > nodes_.back()) nodes_.push_back(j);
        }
        return nodes_.size() - POINTS;
    };
    if (!interval_.empty()) {
        const auto range = std::minmax_element(interval_.begin(), interval_.end());
        first_interval_ = *range.first;
        // The span in intervals, at most the instants' count (both differences
        // of dates within a few million years, far inside 64 bits).
        const std::uint64_t span =
            static_cast<std::uint64_t>(*range.second - *range.first) + 1;
        if (span <= interval_.size()) {
            // Instants in any order, spread or dense: a mark per interval of
            // the span instead of a sort of the instants.
            std::vector<unsigned char> used(static_cast<std::size_t>(span), 0);
            for (const std::int64_t k : interval_) {
                used[static_cast<std::size_t>(k - first_interval_)] = 1;
            }
            first_node_.assign(static_cast<std::size_t>(span), 0);
            for (std::size_t at = 0; at < used.size(); ++at) {
                if (used[at] != 0) {
                    first_node_[at] = add_interval(first_interval_ + static_cast<std::int64_t>(at));
                }
            }
        } else {
            // Sparse: instants in order share their interval with their
            // neighbours, so the runs collapse first, and only the few
            // starts left are sorted.
            std::vector<std::int64_t> starts;
            for (const std::int64_t k : interval_) {
                if (starts.empty() || k != starts.back()) starts.push_back(k);
            }
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
            for (const std::int64_t k : starts) add_interval(k);
        }
    }
    values_.assign(nodes_.size(), iau2006::CipCoordinates{0.0, 0.0, 0.0});
    return nodes_.size();
}

void CipInterpolation::evaluate_nodes(std::size_t begin, std::size_t end) {
    for (std::size_t n = begin; n < end; ++n) {
        // k / 2 is exact in a double for any k of these dates.
        values_[n] = iau2006::cip_xys_06a(J2000, static_cast<double>(nodes_[n]) * NODE_SPACING);
    }
}

void CipInterpolation::interpolate(std::size_t begin, std::size_t end, double* x, double* y,
                                   double* s) const {
    // The eight nodes are consecutive in the sorted list, and found again
    // only where an instant leaves the interval of the one before.
    std::int64_t found_for = 0;
    std::size_t first = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (i == begin || interval_[i] != found_for) {
            found_for = interval_[i];
            if (!first_node_.empty()) {
                first = first_node_[static_cast<std::size_t>(found_for - first_interval_)];
            } else {
                first = static_cast<std::size_t>(
                    std::lower_bound(nodes_.begin(), nodes_.end(), found_for - BEFORE) -
                    nodes_.begin());
            }
        }
        const double u = offset_[i];
        // Lagrange weights at the nodes -3 .. 4 (in spacings from the start):
        // the products of the distances to the other nodes, from products
        // of those before j and of those after it.
        double distance[POINTS];
        for (int m = 0; m < POINTS; ++m) distance[m] = u - static_cast<double>(m - BEFORE);
        double before[POINTS];
        double after[POINTS];
        before[0] = 1.0;
        after[POINTS - 1] = 1.0;
        for (int m = 1; m < POINTS; ++m) {
            before[m] = before[m - 1] * distance[m - 1];
            after[POINTS - 1 - m] = after[POINTS - m] * distance[POINTS - m];
        }
        double weight[POINTS];
        for (int j = 0; j < POINTS; ++j) {
            weight[j] = (before[j] * after[j]) * INVERSE_DENOMINATORS.of[j];
        }
        double sx = 0.0, sy = 0.0, ss = 0.0;
        for (int j = 0; j < POINTS; ++j) {
            const iau2006::CipCoordinates& c = values_[first + static_cast<std::size_t>(j)];
            sx += weight[j] * c.x;
            sy += weight[j] * c.y;
            ss += weight[j] * c.s;
        }
        x[i] = sx;
        y[i] = sy;
        s[i] = ss;
    }
}

}  // namespace epochra
