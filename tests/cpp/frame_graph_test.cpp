// The frames as a graph: one path between any two frames, a pair the other
// way round is the transpose to the bit, and a matrix is the product of the
// matrices of any two legs through a third frame.  The bits of the classical
// chain against the DateTime methods are the Python tests' (test_numpy_bits).

#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "eigen_checks.hpp"
#include "frames/frame_graph.hpp"

namespace {

using epochra::Frame;
using epochra::FrameRecord;
using epochra::PairRotation;

bool same_bits(const Eigen::Matrix3d& a, const Eigen::Matrix3d& b) {
    return std::memcmp(a.data(), b.data(), sizeof(double) * 9) == 0;
}

// Records of instants years apart, with pole and sidereal angle of their own,
// and CIP, offsets, s, Earth rotation angle and s' of a plausible size.
std::vector<FrameRecord> records() {
    std::vector<FrameRecord> out;
    for (int year : {1975, 2000, 2026, 2040}) {
        FrameRecord r;
        r.classical = epochra::DateTime(year, 7, 14, 9, 26, 53, 589793238);
        const double c = (year - 2000) / 100.0;
        r.cio = {2.0e-3 * c + 1e-5, -4.0e-5 + 1e-6 * c, 1.1e-9, -0.7e-9, -1.3e-8 * c, 1.0 + c,
                 -2.3e-10 * c};
        out.push_back(r);
    }
    return out;
}

TEST(FrameGraph, EveryFrameIsFoundByItsName) {
    for (int k = 0; k < epochra::frame_count(); ++k) {
        Frame f{-1};
        ASSERT_TRUE(epochra::frame_from_name(epochra::frame_name(Frame{k}), f));
        EXPECT_EQ(f.index, k);
    }
    Frame unchanged{-1};
    EXPECT_FALSE(epochra::frame_from_name("gcrs ", unchanged));
    EXPECT_EQ(unchanged.index, -1);
    EXPECT_THROW(epochra::frame_named(""), std::invalid_argument);
}

TEST(FrameGraph, TheFramesFormATree) {
    // Names unique, and one edge fewer than frames: with a path between every
    // pair (below), the graph is then a tree and each path the only one.
    std::set<std::string> names;
    for (int k = 0; k < epochra::frame_count(); ++k) names.insert(epochra::frame_name(Frame{k}));
    EXPECT_EQ(static_cast<int>(names.size()), epochra::frame_count());
    EXPECT_EQ(static_cast<int>(epochra::frame_edges().size()), epochra::frame_count() - 1);
}

TEST(FrameGraph, EveryPairHasAPathAndItsReverseBack) {
    const auto& edges = epochra::frame_edges();
    for (int a = 0; a < epochra::frame_count(); ++a) {
        for (int b = 0; b < epochra::frame_count(); ++b) {
            const auto path = epochra::frame_path(Frame{a}, Frame{b});
            const auto back = epochra::frame_path(Frame{b}, Frame{a});
            ASSERT_EQ(path.size(), back.size());
            EXPECT_EQ(path.empty(), a == b);
            // The steps join up from a to b.
            Frame at{a};
            for (const auto& step : path) {
                const auto& edge = edges[static_cast<std::size_t>(step.edge)];
                ASSERT_EQ(step.along ? edge.from : edge.to, at);
                at = step.along ? edge.to : edge.from;
            }
            EXPECT_EQ(at, Frame{b});
            for (std::size_t j = 0; j < path.size(); ++j) {
                EXPECT_EQ(back[path.size() - 1 - j].edge, path[j].edge);
                EXPECT_NE(back[path.size() - 1 - j].along, path[j].along);
            }
        }
    }
}

TEST(FrameGraph, APairTheOtherWayIsItsTranspose) {
    for (const FrameRecord& r : records()) {
        for (int a = 0; a < epochra::frame_count(); ++a) {
            for (int b = 0; b < epochra::frame_count(); ++b) {
                const Eigen::Matrix3d there = PairRotation(Frame{a}, Frame{b})(r);
                const Eigen::Matrix3d back = PairRotation(Frame{b}, Frame{a})(r);
                EXPECT_TRUE(same_bits(there, back.transpose())) << a << " " << b;
                if (a == b) {
                    EXPECT_TRUE(same_bits(there, Eigen::Matrix3d::Identity()));
                }
            }
        }
    }
}

TEST(FrameGraph, APairIsTheProductOfItsLegsThroughAnyFrame) {
    // A few units in the last place of entries of size 1.
    for (const FrameRecord& r : records()) {
        for (int a = 0; a < epochra::frame_count(); ++a) {
            for (int b = 0; b < epochra::frame_count(); ++b) {
                for (int via = 0; via < epochra::frame_count(); ++via) {
                    const Eigen::Matrix3d first = PairRotation(Frame{a}, Frame{via})(r);
                    const Eigen::Matrix3d legs = PairRotation(Frame{via}, Frame{b})(r) * first;
                    EXPECT_TRUE(epochra_test::matrices_match(PairRotation(Frame{a}, Frame{b})(r),
                                                             legs, 2e-15))
                        << a << " -> " << via << " -> " << b;
                }
            }
        }
    }
}

TEST(FrameGraph, APairReadsTheColumnsOfTheEdgesOnItsPath) {
    using epochra::Quantity;
    const auto inputs = [](const char* a, const char* b) {
        return epochra::frame_inputs(epochra::frame_named(a), epochra::frame_named(b));
    };
    EXPECT_TRUE(inputs("teme", "teme").empty());
    const auto teme_itrf = inputs("itrf", "teme");
    EXPECT_FALSE(teme_itrf.reads(Quantity::jd_tt));
    EXPECT_TRUE(teme_itrf.reads(Quantity::gmst) && teme_itrf.reads(Quantity::px) &&
                teme_itrf.reads(Quantity::py));
    const auto j2000_tod = inputs("j2000", "tod");
    EXPECT_TRUE(j2000_tod.reads(Quantity::jd_tt) && !j2000_tod.reads(Quantity::gmst));
    // Between TEME and the CIO-based frames the pole cancels: the one turn
    // reads no pole, but everything else the path through itrf reads.
    for (const char* other : {"cirs", "gcrs"}) {
        const auto one_turn = inputs(other, "teme");
        EXPECT_FALSE(one_turn.reads(Quantity::px) || one_turn.reads(Quantity::py)) << other;
        EXPECT_TRUE(one_turn.reads(Quantity::gmst) &&
                    one_turn.reads(epochra::ModelQuantity::era) &&
                    one_turn.reads(epochra::ModelQuantity::tio_s))
            << other;
        EXPECT_EQ(one_turn.reads(epochra::ModelQuantity::cip_x), std::strcmp(other, "gcrs") == 0);
    }
}

}  // namespace
