// The frames and the edges between them (frames/frame_graph.hpp): the one
// place where a frame is added.  A new frame takes its name in FRAMES and
// one edge to a frame already here in EDGES; docs/development.md shows the
// steps.

#include <iterator>
#include <stdexcept>

#include "frames/earth_rotation_rate.hpp"
#include "frames/frame_graph.hpp"
#include "frames/iau2006/celestial_intermediate.hpp"
#include "frames/iau2006/frame_bias_2006.hpp"
#include "frames/iau2006/series_support.hpp"
#include "frames/iau2006/terrestrial_intermediate.hpp"
#include "frames/rotations.hpp"
#include "util/angles.hpp"

namespace epochra {

namespace {

// A frame's name and, where it has one, another name it answers to.
struct FrameNames {
    const char* name;
    const char* alias;
};

// The frames, in the order pairs are formed: a pair's matrix is built from
// the frame listed first towards the frame listed later.
constexpr FrameNames FRAMES[] = {
    {"j2000", nullptr},  // mean equator and equinox of J2000.0
    {"mod", nullptr},    // mean equator and equinox of date
    {"tod", nullptr},    // true equator and equinox of date
    {"teme", nullptr},   // true equator, mean equinox (SGP4)
    {"gtod", nullptr},   // Earth-fixed, true pole
    {"itrf", "itrs"},    // terrestrial reference frame, one frame by either name
    {"tirs", nullptr},   // terrestrial intermediate: CIP and TIO
    {"cirs", nullptr},   // celestial intermediate: CIP and CIO
    {"gcrs", nullptr},   // geocentric celestial reference system
    {"eme2000", nullptr},  // mean equator and equinox of J2000.0, by the IAU 2006 bias
};
constexpr int COUNT = static_cast<int>(sizeof FRAMES / sizeof FRAMES[0]);

constexpr bool same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The frame named `name`, at compile time in the lists below: an unknown name
// does not compile.
constexpr Frame frame(const char* name) {
    for (int k = 0; k < COUNT; ++k) {
        if (same_text(FRAMES[k].name, name)) return Frame{k};
    }
    throw std::invalid_argument("no such frame");
}

// The classical equinox-based chain (frames/frame_chain.cpp):
//   r_ITRF = W . G . E . N . P . r_J2000
Eigen::Matrix3d precession(const FrameRecord& r) { return r.classical.j2000_to_mod(); }
Eigen::Matrix3d nutation(const FrameRecord& r) { return r.classical.mod_to_tod(); }
Eigen::Matrix3d equation_of_equinoxes(const FrameRecord& r) { return r.classical.tod_to_teme(); }
Eigen::Matrix3d sidereal_rotation(const FrameRecord& r) { return r.classical.teme_to_gtod(); }
Eigen::Matrix3d polar_motion(const FrameRecord& r) { return r.classical.gtod_to_itrf(); }
Eigen::Matrix3d whole_chain_back(const FrameRecord& r) { return r.classical.itrf_to_j2000(); }
// TEME -> ITRF, W . G, the product of the two edges in one piece: the pair
// of SGP4's output, asked for often.
Eigen::Matrix3d teme_to_itrf(const FrameRecord& r) { return r.classical.teme_to_itrf(); }

// The CIO-based chain of the IERS Conventions (2010), equation 5.1, by
// IAU 2006/2000A (frames/iau2006/):
//   r_ITRS = W . R3(ERA) . Q^T . r_GCRS,   r_EME2000 = B . r_GCRS
// with the celestial pole offsets dX, dY added to the model's X and Y.
Eigen::Matrix3d gcrs_to_cirs(const FrameRecord& r) {
    return iau2006::celestial_to_intermediate(r.cio.x + r.cio.dx, r.cio.y + r.cio.dy, r.cio.s);
}
Eigen::Matrix3d earth_rotation(const FrameRecord& r) { return r3(r.cio.era); }
Eigen::Matrix3d tirs_to_itrs(const FrameRecord& r) {
    return iau2006::polar_motion_matrix(r.classical.px * iau2006::ARCSECOND,
                                        r.classical.py * iau2006::ARCSECOND, r.cio.sp);
}

// Where the two chains meet.  From TEME the tree runs TEME -> GTOD -> ITRF
// -> TIRS -> CIRS -> GCRS:
//   r3(GMST), then W_c = R1(-yp) R2(-xp), then W_m^T with
//   W_m = R1(-yp) R2(-xp) R3(s'), then R3(ERA)^T, then C^T (gcrs_to_cirs).
// Both polar motions are built from the one pole of the daily table, so
// W_m^T W_c = R3(s')^T = R3(-s'): the pole drops out, and what is left are
// three turns about the one z axis, the CIP's:
//   TEME -> CIRS = R3(GMST - s' - ERA),   TEME -> GCRS = C^T R3(GMST - s' - ERA).
// GMST - ERA, both in [0, 2 pi), is formed first: a difference of two
// angles of the same size, the precession in right ascension since J2000.0
// and the sidereal time's own terms, up to a whole turn, which the sine and
// cosine ignore.  The two turning edges, TEME -> GTOD and CIRS -> TIRS, turn
// at the one rate, one each way, about the z axis that the turns in between
// keep, so their velocity terms cancel: a velocity takes the position's
// matrix.  Against the product edge by edge the difference is the rounding
// of the two polar motions and of the five products, a few 1e-16.
struct MeanToIntermediate {
    double sin;
    double cos;
};

MeanToIntermediate teme_to_cirs_turn(const FrameRecord& r) {
    const double angle = (r.classical.gmst - r.cio.era) - r.cio.sp;
    MeanToIntermediate t;
    sin_cos(angle, t.sin, t.cos);
    return t;
}

Eigen::Matrix3d teme_to_cirs(const FrameRecord& r) {
    const MeanToIntermediate t = teme_to_cirs_turn(r);
    Eigen::Matrix3d m;
    // clang-format off
    m << t.cos, t.sin, 0.0,
         -t.sin, t.cos, 0.0,
         0.0, 0.0, 1.0;
    // clang-format on
    return m;
}

Eigen::Matrix3d teme_to_gcrs(const FrameRecord& r) {
    const Eigen::Matrix3d c = gcrs_to_cirs(r);
    const MeanToIntermediate t = teme_to_cirs_turn(r);
    // C^T R3(angle): column j of R3 has at most two entries that are not 0.
    Eigen::Matrix3d m;
    for (int i = 0; i < 3; ++i) {
        m(i, 0) = c(0, i) * t.cos - c(1, i) * t.sin;
        m(i, 1) = c(0, i) * t.sin + c(1, i) * t.cos;
        m(i, 2) = c(2, i);
    }
    return m;
}

Eigen::Matrix3d frame_bias(const FrameRecord&) {
    static const Eigen::Matrix3d bias = iau2006::frame_bias_2006();
    return bias;
}

constexpr FrameInputs TT = FrameInputs::of(Quantity::jd_tt);
constexpr FrameInputs GMST = FrameInputs::of(Quantity::gmst);
constexpr FrameInputs POLE = FrameInputs::of(Quantity::px) | FrameInputs::of(Quantity::py);
constexpr FrameInputs CIP =
    FrameInputs::of(ModelQuantity::cip_x) | FrameInputs::of(ModelQuantity::cip_y) |
    FrameInputs::of(ModelQuantity::cio_s) | FrameInputs::of(ModelQuantity::dx) |
    FrameInputs::of(ModelQuantity::dy);
constexpr FrameInputs ERA = FrameInputs::of(ModelQuantity::era);
constexpr FrameInputs POLE_AND_TIO = POLE | FrameInputs::of(ModelQuantity::tio_s);
constexpr FrameInputs NOTHING{};
// What the shortcuts between TEME and the CIO-based frames read: no pole.
constexpr FrameInputs TEME_TO_CIRS = GMST | ERA | FrameInputs::of(ModelQuantity::tio_s);
constexpr FrameInputs TEME_TO_GCRS = TEME_TO_CIRS | CIP;

// Where a velocity needs an edge's rate it is given; the rates of precession,
// nutation and polar motion, below 1e-11 rad/s, are neglected (a few 1e-5 m/s
// at 7000 km).  The Earth turns once on each chain, TEME -> GTOD and CIRS ->
// TIRS, at the rate of the Earth rotation angle.  The two chains meet at the
// one terrestrial frame, so the frames stay a tree.
constexpr FrameEdge EDGES[] = {
    {frame("j2000"), frame("mod"), precession, TT, 0.0},
    {frame("mod"), frame("tod"), nutation, TT, 0.0},
    {frame("tod"), frame("teme"), equation_of_equinoxes, TT, 0.0},
    {frame("teme"), frame("gtod"), sidereal_rotation, GMST, EARTH_ROTATION_RATE},
    {frame("gtod"), frame("itrf"), polar_motion, POLE, 0.0},
    {frame("gcrs"), frame("cirs"), gcrs_to_cirs, CIP, 0.0},
    {frame("cirs"), frame("tirs"), earth_rotation, ERA, EARTH_ROTATION_RATE},
    {frame("tirs"), frame("itrf"), tirs_to_itrs, POLE_AND_TIO, 0.0},
    {frame("gcrs"), frame("eme2000"), frame_bias, NOTHING, 0.0},
};

constexpr FrameShortcut SHORTCUTS[] = {
    {frame("itrf"), frame("j2000"), whole_chain_back, NOTHING, false},
    {frame("teme"), frame("itrf"), teme_to_itrf, NOTHING, false},
    {frame("teme"), frame("cirs"), teme_to_cirs, TEME_TO_CIRS, true},
    {frame("teme"), frame("gcrs"), teme_to_gcrs, TEME_TO_GCRS, true},
};

}  // namespace

int frame_count() { return COUNT; }

const char* frame_name(Frame f) { return FRAMES[f.index].name; }

bool frame_from_name(const char* name, Frame& found) {
    for (int k = 0; k < COUNT; ++k) {
        const FrameNames& f = FRAMES[k];
        if (same_text(f.name, name) || (f.alias != nullptr && same_text(f.alias, name))) {
            found = Frame{k};
            return true;
        }
    }
    return false;
}

const std::vector<FrameEdge>& frame_edges() {
    static const std::vector<FrameEdge> edges(std::begin(EDGES), std::end(EDGES));
    return edges;
}

const std::vector<FrameShortcut>& frame_shortcuts() {
    static const std::vector<FrameShortcut> shortcuts(std::begin(SHORTCUTS), std::end(SHORTCUTS));
    return shortcuts;
}

}  // namespace epochra
