#include "array/cip_interpolation.hpp"

#include <algorithm>
#include <cmath>

#include "array/utc_day_cursor.hpp"
#include "time/two_part_dates.hpp"
#include "util/huge_pages.hpp"

namespace epochra {

namespace {

constexpr double J2000 = 2451545.0;  // TT Julian Date of J2000.0
constexpr int BEFORE = 2;            // nodes taken before the interval's start
constexpr int POINTS = 6;            // k - 2 .. k + 3: a quintic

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
        const TwoPartDate tt = two_part_date(days.at(i), TwoPartScale::tt, tai_minus_utc[i]);
        // Days since J2000.0: the day's part is a whole number of days plus
        // one half, exact in the difference.
        const double spacings = ((tt.day - J2000) + tt.fraction) / NODE_SPACING;
        const double k = std::floor(spacings);
        interval_[i] = static_cast<std::int64_t>(k);
        offset_[i] = spacings - k;
    }
}

std::size_t CipInterpolation::gather_nodes() {
    nodes_.clear();
    // Instants in order share their interval with their neighbours: the
    // runs collapse first, and only the few starts left are sorted.
    std::vector<std::int64_t> starts;
    for (const std::int64_t k : interval_) {
        if (starts.empty() || k != starts.back()) starts.push_back(k);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    for (const std::int64_t k : starts) {
        for (std::int64_t j = k - BEFORE; j < k - BEFORE + POINTS; ++j) {
            if (nodes_.empty() || j > nodes_.back()) nodes_.push_back(j);
        }
    }
    values_.assign(nodes_.size(), iau2006::CipCoordinates{0.0, 0.0, 0.0});
    return nodes_.size();
}

void CipInterpolation::evaluate_nodes(std::size_t begin, std::size_t end) {
    for (std::size_t n = begin; n < end; ++n) {
        // k / 4 is exact in a double for any k of these dates.
        values_[n] = iau2006::cip_xys_06a(J2000, static_cast<double>(nodes_[n]) * NODE_SPACING);
    }
}

void CipInterpolation::interpolate(std::size_t begin, std::size_t end, double* x, double* y,
                                   double* s) const {
    // The six nodes are consecutive in the sorted list, and found again only
    // where an instant leaves the interval of the one before.
    std::int64_t found_for = 0;
    std::size_t first = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (i == begin || interval_[i] != found_for) {
            found_for = interval_[i];
            first = static_cast<std::size_t>(
                std::lower_bound(nodes_.begin(), nodes_.end(), found_for - BEFORE) -
                nodes_.begin());
        }
        const double u = offset_[i];
        // Lagrange weights at the nodes -2 .. 3 (in spacings from the start).
        double weight[POINTS];
        for (int j = 0; j < POINTS; ++j) {
            double w = 1.0;
            for (int m = 0; m < POINTS; ++m) {
                if (m != j) w *= (u - (m - BEFORE)) / static_cast<double>(j - m);
            }
            weight[j] = w;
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
