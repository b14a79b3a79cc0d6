#include "array/frame_states.hpp"

#include <vector>

namespace epochra {

namespace {

// x <- m x.
inline void rotate(const Eigen::Matrix3d& m, double* x) {
    const double a = x[0], b = x[1], c = x[2];
    x[0] = m(0, 0) * a + m(0, 1) * b + m(0, 2) * c;
    x[1] = m(1, 0) * a + m(1, 1) * b + m(1, 2) * c;
    x[2] = m(2, 0) * a + m(2, 1) * b + m(2, 2) * c;
}

// A frame on the path where a velocity takes the term of a turning edge, and
// the rate of the term: -rate crossing the edge along it, +rate against it.
struct Stop {
    Frame frame;
    double omega;
};

std::vector<Stop> turning_stops(Frame from, Frame to) {
    std::vector<Stop> stops;
    for (const FrameStep& step : frame_path(from, to)) {
        const FrameEdge& edge = frame_edges()[static_cast<std::size_t>(step.edge)];
        if (edge.rate != 0.0) stops.push_back({edge.to, step.along ? -edge.rate : edge.rate});
    }
    return stops;
}

}  // namespace

void transform_states(Frame from, Frame to, const FrameColumns& columns, std::size_t count,
                      double* r, double* v) {
    const PairRotation whole(from, to);
    // Where the pair's turning edges cancel, a velocity turns as a position.
    const std::vector<Stop> stops =
        v != nullptr && !whole.turns_cancel() ? turning_stops(from, to) : std::vector<Stop>{};
    // The legs from -> stop 1 -> ... -> stop n -> to of a velocity.
    std::vector<PairRotation> legs;
    Frame at = from;
    for (const Stop& stop : stops) {
        legs.emplace_back(at, stop.frame);
        at = stop.frame;
    }
    legs.emplace_back(at, to);
    // Each edge of the path is built once an instant, and the whole and the
    // legs are formed from those matrices (the bits of building them anew).
    std::vector<int> path_edges;
    if (!whole.steps().empty() || !stops.empty()) {
        for (const FrameStep& step : frame_path(from, to)) path_edges.push_back(step.edge);
    }
    const std::vector<FrameEdge>& edges = frame_edges();
    std::vector<Eigen::Matrix3d> by_edge(edges.size(), Eigen::Matrix3d::Identity());
    auto carry = [&](std::size_t i, const FrameRecord& rec) {
        for (const int e : path_edges) {
            by_edge[static_cast<std::size_t>(e)] = edges[static_cast<std::size_t>(e)].rotation(rec);
        }
        double* position = r + 3 * i;
        const Eigen::Matrix3d m = whole(rec, by_edge.data());
        if (!stops.empty()) {
            double* velocity = v + 3 * i;
            double r_stop[3] = {position[0], position[1], position[2]};
            for (std::size_t s = 0; s < stops.size(); ++s) {
                const Eigen::Matrix3d leg = legs[s](rec, by_edge.data());
                rotate(leg, r_stop);
                rotate(leg, velocity);
                // omega x r with omega = (0, 0, omega).
                velocity[0] -= stops[s].omega * r_stop[1];
                velocity[1] += stops[s].omega * r_stop[0];
            }
            rotate(legs.back()(rec, by_edge.data()), velocity);
        } else if (v != nullptr) {
            rotate(m, v + 3 * i);
        }
        rotate(m, position);
    };
    for_each_frame_record(columns, whole.reads(), count, carry);
}

}  // namespace epochra
