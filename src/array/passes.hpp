#ifndef EPOCHRA_ARRAY_PASSES_HPP
#define EPOCHRA_ARRAY_PASSES_HPP

// Passes of a body over ground stations, from a sampled Earth-fixed track:
// each rise above an elevation mask, the culmination (highest elevation) and
// the set.
//
// A crossing of the mask is found between two samples whose elevations lie
// on either side of it, then refined on the cubic Hermite interpolant of the
// positions between the two samples: the positions and velocities at both
// ends fix the cubic, and its position error over a step h is at most
// h^4 max|r''''| / 384 (for a LEO orbit, omega^4 r = 1e-5 m/s^4: 0.3 mm at
// h = 10 s, some 1e-7 s of time).  Without velocities, each sample's is the
// divided difference of its neighbours (one-sided at the ends), accurate to
// h^2 |r'''| / 6: 0.16 m/s at h = 10 s, and a fraction of a millisecond.  The
// culmination is the highest point of the same interpolant over the two
// steps around the highest sample.
//
// A pass whose elevation rises above the mask and falls back between two
// samples is not seen; with 10 s samples of a LEO orbit that is a pass of
// under 10 s, a few hundredths of a degree above the mask.

#include <cstddef>
#include <functional>
#include <vector>

#include "frames/topocentric.hpp"

namespace epochra {

// An event of a pass: its time, as a sample of the track and the seconds
// after it, and where the body is then.  sample is NO_SAMPLE when the event
// lies outside the track (a pass in progress at its first or last sample).
struct PassEvent {
    static constexpr std::size_t NO_SAMPLE = static_cast<std::size_t>(-1);
    std::size_t sample = NO_SAMPLE;
    double seconds = 0;
    double azimuth = 0;    // degrees
    double elevation = 0;  // degrees
    double range = 0;      // unit of the positions
};

struct Pass {
    std::size_t station;
    PassEvent rise, culmination, set;
};

// The passes over each of m stations (in station order, then in time) of the
// track of n samples at times t (seconds on a uniform scale such as TAI, in
// increasing order), Earth-fixed positions r and velocities v (null when not
// known), three values per sample; min_elevation in degrees.  between() is
// called before each station but the first, and may throw to abandon the
// search.
std::vector<Pass> find_passes(const Topocentric* stations, std::size_t m, const double* t,
                              const double* r, const double* v, std::size_t n,
                              double min_elevation, const std::function<void()>& between);

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_PASSES_HPP
