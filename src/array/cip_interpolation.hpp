#ifndef EPOCHRA_ARRAY_CIP_INTERPOLATION_HPP
#define EPOCHRA_ARRAY_CIP_INTERPOLATION_HPP

// X, Y and s of many instants interpolated between nodes of the full
// IAU 2006/2000A series, for instants dense enough that the nodes are far
// fewer than the instants.  The nodes lie every half day of TT from J2000.0
// (TT 2451545.0 + k / 2, exact as two parts), so an instant's values do not
// depend on the others beyond whether interpolation is chosen; each instant
// in [k, k + 1) spacings takes the polynomial of degree 7 through the eight
// nodes k - 3 .. k + 4.  Against the full series at random instants over
// 1992-2027 the error is 0.023 microarcsecond in X and Y (the 13.66-day
// nutation term dominates), 3e-5 microarcsecond in s; the tested bound is
// 1 microarcsecond.  (Quintics through six nodes a quarter day apart are
// as close, 0.007, at twice the nodes: the full series at a node costs as
// much as a few hundred interpolations.)
//
// The steps are separate so that a caller can run each over chunks and stop
// between them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "array/instant_columns.hpp"
#include "frames/iau2006/cip_coordinates.hpp"
#include "time/two_part_dates.hpp"

namespace epochra {

class CipInterpolation {
public:
    static constexpr double NODE_SPACING = 0.5;  // days of TT
    static constexpr double J2000 = 2451545.0;   // TT Julian Date of J2000.0, the first node

    explicit CipInterpolation(std::size_t count);

    // Where the instants [begin, end) lie among the nodes, from their TT
    // (two_part_date of the fields and TAI - UTC).
    void place(const CalendarColumns& fields, const double* tai_minus_utc, std::size_t begin,
               std::size_t end);
    // The same for instant i alone, from its TT as two_part_date gives it,
    // for a caller that forms TT for other quantities too.
    void place(std::size_t i, const TwoPartDate& tt) {
        // Days since J2000.0: the day's part is a whole number of days plus
        // one half, exact in the difference.
        const double spacings = ((tt.day - J2000) + tt.fraction) / NODE_SPACING;
        const double k = std::floor(spacings);
        interval_[i] = static_cast<std::int64_t>(k);
        offset_[i] = spacings - k;
    }

    // After every instant is placed: the nodes they need, in order; returns
    // their number.
    std::size_t gather_nodes();

    // Whether interpolation pays: the nodes are under a quarter of the instants.
    bool pays() const { return nodes_.size() * 4 < interval_.size(); }

    // The full series at the nodes [begin, end) of gather_nodes().
    void evaluate_nodes(std::size_t begin, std::size_t end);

    // X, Y and s of the instants [begin, end) into x, y, s (indexed from
    // instant 0), once every node is evaluated.
    void interpolate(std::size_t begin, std::size_t end, double* x, double* y, double* s) const;

private:
    std::vector<std::int64_t> interval_;  // k: the instant lies in [k, k + 1) node spacings
    std::vector<double> offset_;          // where in it, 0 <= offset < 1
    std::vector<std::int64_t> nodes_;     // sorted, each once
    // Where the intervals the instants lie in span no more intervals than
    // there are instants: for each interval k from first_interval_ on, the
    // place in nodes_ of its first node k - 3 (the span's unused intervals
    // hold 0).  Empty otherwise, and the nodes are searched.
    std::int64_t first_interval_ = 0;
    std::vector<std::size_t> first_node_;
    std::vector<iau2006::CipCoordinates> values_;
};

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_CIP_INTERPOLATION_HPP
