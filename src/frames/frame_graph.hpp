#ifndef EPOCHRA_FRAMES_FRAME_GRAPH_HPP
#define EPOCHRA_FRAMES_FRAME_GRAPH_HPP

// The frames as a graph: named frames, and edges between them, each edge one
// rotation, built from what one instant's record holds, with the rate at
// which it turns where a velocity needs it.  The frames and edges themselves
// are listed in frames/frame_list.cpp, the one place a frame is added.
//
// The frames form a tree (a test checks it), so between any two there is one
// path, found by a breadth-first search.  The matrix of a pair is formed along
// that path in one fixed way, so that its bits do not depend on the direction
// asked for:
//
// - a frame to itself is the identity;
// - a pair joined by a shortcut (a product along a path that has its own
//   fused form, such as the whole classical chain) is that form, or its
//   transpose the other way;
// - otherwise the pair is formed from the frame listed first to the frame
//   listed later, as the product of the edges along the path taken from the
//   left, E_k E_{k-1} ... E_1 = ((E_k E_{k-1}) ...) E_1, where E_j is the
//   edge's matrix when the path follows the edge and its transpose (the
//   inverse of a rotation) when it goes against it; the other direction is
//   the transpose of the whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "array/instant_columns.hpp"
#include "array/model_columns.hpp"
#include "time/date_time.hpp"

namespace epochra {

// A frame: its place in the list of frames.
struct Frame {
    int index;
    friend bool operator==(Frame a, Frame b) { return a.index == b.index; }
    friend bool operator!=(Frame a, Frame b) { return a.index != b.index; }
};

// The number of frames.
int frame_count();
// The frame's name ("teme").
const char* frame_name(Frame f);
// Whether `name` is the name of a frame or another name of one ("itrs" for
// "itrf"); sets `frame` when it is.
bool frame_from_name(const char* name, Frame& frame);
// The frame named `name`; throws std::invalid_argument for an unknown name.
Frame frame_named(const char* name);
// Every frame's name, quoted, in order: "'j2000', 'mod', ..., 'itrf'".
std::string frame_names_text();

// What the edges read at one instant.  The classical edges are the DateTime
// methods, which read the fields centuries_tt, mean_obliquity, delta_psi and
// delta_epsilon (worked out from jd_tt), gmst, px and py of the record; the
// other fields stay 0.  The IAU 2006/2000A edges read `cio`, filled from the
// model's columns (array/model_columns.hpp), and px and py.  An edge that needs another per-instant input gets a
// field here, filled where the records are filled (for_each_frame_record,
// array/frame_columns.hpp).
struct FrameRecord {
    DateTime classical{DateTime::FieldsOnly{}, 0, 0, 0, 0, 0, 0, 0};
    // The CIO-based chain, radians: the CIP's X and Y from the model, the
    // celestial pole offsets to add to them (0 when left out), the CIO
    // locator s, the Earth rotation angle and the TIO locator s'.
    struct {
        double x, y, dx, dy, s, era, sp;
    } cio{};
};

// The quantity columns a matrix reads.
class FrameInputs {
public:
    constexpr FrameInputs() = default;
    constexpr explicit FrameInputs(std::uint32_t bits) : bits_(bits) {}
    static constexpr FrameInputs of(Quantity q) {
        return FrameInputs(std::uint32_t{1} << static_cast<int>(q));
    }
    // The model's columns come after the quantities.
    static constexpr FrameInputs of(ModelQuantity q) {
        return FrameInputs(std::uint32_t{1} << (QUANTITY_COUNT + static_cast<int>(q)));
    }
    constexpr FrameInputs operator|(FrameInputs other) const {
        return FrameInputs(bits_ | other.bits_);
    }
    constexpr bool reads(Quantity q) const { return (bits_ & of(q).bits_) != 0; }
    constexpr bool reads(ModelQuantity q) const { return (bits_ & of(q).bits_) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    friend constexpr bool operator==(FrameInputs a, FrameInputs b) { return a.bits_ == b.bits_; }

private:
    std::uint32_t bits_ = 0;
};
static_assert(QUANTITY_COUNT + MODEL_QUANTITY_COUNT <= 32, "a set of inputs is one 32-bit word");

// A rotation at one instant: from the record to the matrix that takes
// coordinates in one frame to another (source coordinates multiplied on the
// left).
using RecordRotation = Eigen::Matrix3d (*)(const FrameRecord&);

// An edge: the rotation from frame `from` to frame `to`.  `rate` is, in rad/s,
// the rate at which `to` turns against `from` about the z axis of `to`, for
// the velocity term v_to = R v_from - rate z x r_to; 0 where the rotation's
// rate is neglected.
struct FrameEdge {
    Frame from;
    Frame to;
    RecordRotation rotation;
    FrameInputs reads;
    double rate;
};

// A product along the path from `from` to `to` that has its own fused form.
// It reads `reads`, or what the edges of that path read where that is empty.
// Where `turns_cancel`, the path's turning edges undo each other's rate (the
// Earth turned one way and back about one axis), so a velocity takes the
// same matrix as a position; otherwise it takes the rate terms of the path's
// turning edges, built from the edges.
struct FrameShortcut {
    Frame from;
    Frame to;
    RecordRotation rotation;
    FrameInputs reads;
    bool turns_cancel;
};

// The lists of frames/frame_list.cpp.
const std::vector<FrameEdge>& frame_edges();
const std::vector<FrameShortcut>& frame_shortcuts();

// One edge of a path, followed from its `from` to its `to` or against it.
struct FrameStep {
    int edge;
    bool along;
};

// The edges from `from` to `to`, in the order a coordinate crosses them;
// empty for a frame to itself.  Throws std::logic_error when no path joins
// the two (the list is then not a tree).
std::vector<FrameStep> frame_path(Frame from, Frame to);

// The matrix of a pair, formed as the comment at the top says.  Works out the
// path once; call it for each instant.
class PairRotation {
public:
    PairRotation(Frame from, Frame to);

    Eigen::Matrix3d operator()(const FrameRecord& record) const;

    // The same matrix, bit for bit, from the edges' matrices at the instant
    // already built: by_edge[e] is edge e's rotation(record), and must be set
    // for every edge of the path.  A caller that forms several pairs along
    // one path builds each edge once.  A shortcut is still formed from the
    // record.
    Eigen::Matrix3d operator()(const FrameRecord& record, const Eigen::Matrix3d* by_edge) const;

    // The edges the product crosses (none for a shortcut or the identity).
    const std::vector<FrameStep>& steps() const { return steps_; }

    // The columns it reads.
    FrameInputs reads() const { return reads_; }

    // Whether a velocity takes this matrix too: a shortcut whose turning
    // edges cancel.
    bool turns_cancel() const { return shortcut_ != nullptr && shortcut_->turns_cancel; }

private:
    const FrameShortcut* shortcut_ = nullptr;
    bool transposed_ = false;           // formed the other way, then transposed
    std::vector<FrameStep> steps_;      // the path from the frame listed first
    FrameInputs reads_;
};

// The columns the matrices of a pair read.
FrameInputs frame_inputs(Frame from, Frame to);

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_FRAME_GRAPH_HPP
