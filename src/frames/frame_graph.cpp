/*
 * Turns a pair of frames into the rotation matrix between them at one instant. A breadth-first
 * search over the edge list gives the path as edge numbers with a direction each; PairRotation
 * settles that path, or a fused shortcut, once in its constructor, and its call operators then
 * only multiply matrices for each record. The edge and shortcut lists are function-local statics,
 * so the pointer and indices kept here stay valid between calls.
 */
#include "frames/frame_graph.hpp"

#include <algorithm>
#include <stdexcept>

#include "frames/fixed_order_product.hpp"

namespace epochra {

Frame frame_named(const char* name) {
    Frame f{0};
    if (!frame_from_name(name, f)) {
        throw std::invalid_argument(std::string("no frame '") + name + "'");
    }
    return f;
}

std::string frame_names_text() {
    std::string text;
    for (int k = 0; k < frame_count(); ++k) {
        if (k > 0) text += ", ";
        text += std::string("'") + frame_name(Frame{k}) + "'";
    }
    return text;
}

namespace {

// Breadth first from `from`, the edges tried in the order of the list.
std::vector<FrameStep> search(Frame from, Frame to) {
    const std::vector<FrameEdge>& edges = frame_edges();
    // How each frame was first reached: the step into it, edge -1 for none.
    std::vector<FrameStep> reached(static_cast<std::size_t>(frame_count()), FrameStep{-1, true});
    std::vector<Frame> queue{from};
    std::vector<bool> seen(static_cast<std::size_t>(frame_count()), false);
    seen[static_cast<std::size_t>(from.index)] = true;
    // Stops once the target has been reached; when both frames are the same it is seen from the
    // start, so the path comes out empty.
    for (std::size_t head = 0; head < queue.size() && !seen[static_cast<std::size_t>(to.index)];
         ++head) {
        const Frame at = queue[head];
        for (std::size_t e = 0; e < edges.size(); ++e) {
            const bool along = edges[e].from == at;
            if (!along && edges[e].to != at) continue;
            const Frame next = along ? edges[e].to : edges[e].from;
            // The first arrival stands, which also stops the search from going back over the edge
            // it came by.
            if (seen[static_cast<std::size_t>(next.index)]) continue;
            seen[static_cast<std::size_t>(next.index)] = true;
            reached[static_cast<std::size_t>(next.index)] = {static_cast<int>(e), along};
            queue.push_back(next);
        }
    }
    if (!seen[static_cast<std::size_t>(to.index)]) {
        throw std::logic_error(std::string("no path from frame '") + frame_name(from) + "' to '" +
                               frame_name(to) + "'");
    }
    std::vector<FrameStep> path;
    // Walks back from the target: a step taken along its edge was entered from edge.from, one
    // against it from edge.to. The steps come out last first, hence the reverse below.
    for (Frame at = to; at != from;) {
        const FrameStep step = reached[static_cast<std::size_t>(at.index)];
        path.push_back(step);
        const FrameEdge& edge = edges[static_cast<std::size_t>(step.edge)];
        at = step.along ? edge.from : edge.to;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// The path the other way.
std::vector<FrameStep> reversed(std::vector<FrameStep> path) {
    std::reverse(path.begin(), path.end());
    for (FrameStep& step : path) step.along = !step.along;
    return path;
}

FrameInputs inputs_along(const std::vector<FrameStep>& path) {
    FrameInputs inputs;
    for (const FrameStep& step : path) {
        inputs = inputs | frame_edges()[static_cast<std::size_t>(step.edge)].reads;
    }
    return inputs;
}

}  // namespace

std::vector<FrameStep> frame_path(Frame from, Frame to) {
    // Searched from the frame listed first, so that the path one way is the
    // path the other way reversed.
    if (from.index <= to.index) return search(from, to);
    return reversed(search(to, from));
}

PairRotation::PairRotation(Frame from, Frame to) {
    if (from == to) return;
    for (const FrameShortcut& s : frame_shortcuts()) {
        if ((s.from == from && s.to == to) || (s.from == to && s.to == from)) {
            shortcut_ = &s;
            // A shortcut listed the other way round still serves the pair, through its transpose.
            transposed_ = s.from != from;
        }
    }
    transposed_ = shortcut_ ? transposed_ : from.index > to.index;
    // For gcrs (8) to itrf (5), transposed_ is true and the stored path runs itrf, tirs, cirs,
    // gcrs, with each edge crossed backwards; the call operator transposes the finished product.
    steps_ = transposed_ && !shortcut_ ? frame_path(to, from) : frame_path(from, to);
    reads_ = shortcut_ && !shortcut_->reads.empty() ? shortcut_->reads : inputs_along(steps_);
    // Cleared only now, since inputs_along needs the path when the shortcut names no inputs of its
    // own.
    if (shortcut_) steps_.clear();
}

namespace {

// E_k E_{k-1} ... E_1 from the left, E_j the matrix edge_matrix(e) of the
// j-th step's edge e, or its transpose against the edge.
template <typename EdgeMatrix>
Eigen::Matrix3d product_along(const std::vector<FrameStep>& steps, EdgeMatrix edge_matrix) {
    // The declared return type matters: transpose() is a view of the local m and would dangle if
    // returned as it is.
    auto crossing = [&](const FrameStep& step) -> Eigen::Matrix3d {
        const Eigen::Matrix3d m = edge_matrix(step.edge);
        if (step.along) return m;
        return m.transpose();
    };
    // Needs at least one step; both callers return earlier for an empty path. With three steps the
    // loop visits indices 1 and 0, giving (E_3 E_2) E_1.
    Eigen::Matrix3d m = crossing(steps.back());
    // In one written order (fixed_order_product.hpp), so every processor
    // rounds it alike.
    for (std::size_t j = steps.size() - 1; j-- > 0;) m = fixed_order_product(m, crossing(steps[j]));
    return m;
}

}  // namespace

Eigen::Matrix3d PairRotation::operator()(const FrameRecord& record) const {
    if (shortcut_) {
        if (transposed_) return shortcut_->rotation(record).transpose();
        return shortcut_->rotation(record);
    }
    if (steps_.empty()) return Eigen::Matrix3d::Identity();
    const std::vector<FrameEdge>& edges = frame_edges();
    const Eigen::Matrix3d m = product_along(steps_, [&](int e) -> Eigen::Matrix3d {
        return edges[static_cast<std::size_t>(e)].rotation(record);
    });
    if (transposed_) return m.transpose();
    return m;
}

Eigen::Matrix3d PairRotation::operator()(const FrameRecord& record,
                                         const Eigen::Matrix3d* by_edge) const {
    if (shortcut_ || steps_.empty()) return (*this)(record);
    const Eigen::Matrix3d m = product_along(
        steps_, [&](int e) -> const Eigen::Matrix3d& { return by_edge[e]; });
    if (transposed_) return m.transpose();
    return m;
}

FrameInputs frame_inputs(Frame from, Frame to) { return PairRotation(from, to).reads(); }

}  // namespace epochra
