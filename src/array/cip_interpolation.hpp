#ifndef EPOCHRA_ARRAY_CIP_INTERPOLATION_HPP
#define EPOCHRA_ARRAY_CIP_INTERPOLATION_HPP

// X, Y and s of many instants interpolated between nodes of the full
// IAU 2006/2000A series, for instants dense enough that the nodes are far
// fewer than the instants.  The nodes lie every quarter of a day of TT from
// J2000.0 (TT 2451545.0 + k / 4, exact as two parts), so an instant's values
// do not depend on the others beyond whether interpolation is chosen; each
// instant in [k, k + 1) spacings takes the quintic through the six nodes
// k - 2 .. k + 3.  Against the full series
// at 20 000 instants over 1992-2027 the error is below 0.01 microarcsecond in
// X and Y (the 13.66-day nutation term dominates), 1e-5 microarcsecond in s;
// the tested bound is 1 microarcsecond.
//
// The steps are separate so that a caller can run each over chunks and stop
// between them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "array/instant_columns.hpp"
#include "frames/iau2006/cip_coordinates.hpp"

namespace epochra {

class CipInterpolation {
public:
    static constexpr double NODE_SPACING = 0.25;  // days of TT

    explicit CipInterpolation(std::size_t count);

    // Where the instants [begin, end) lie among the nodes, from their TT
    // (two_part_date of the fields and TAI - UTC).
    void place(const CalendarColumns& fields, const double* tai_minus_utc, std::size_t begin,
               std::size_t end);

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
    std::vector<iau2006::CipCoordinates> values_;
};

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_CIP_INTERPOLATION_HPP
