#include "array/passes.hpp"

#include <cmath>

#include "util/angles.hpp"

namespace epochra {

namespace {

constexpr double RADIANS_PER_DEGREE = PI / 180;

// The track as a piecewise cubic: the Hermite cubic on each step, from the
// positions and velocities (given or estimated) at its two ends.
class HermiteTrack {
public:
    HermiteTrack(const double* t, const double* r, const double* v, std::size_t n)
        : t_(t), r_(r), v_(v ? std::vector<double>(v, v + 3 * n) : estimated(t, r, n)) {}

    double time(std::size_t k) const { return t_[k]; }

    void sample(std::size_t k, double out[3]) const {
        for (int c = 0; c < 3; ++c) out[c] = r_[3 * k + c];
    }

    // The position s of the way (0 .. 1) through step k, between samples k and k + 1.
    void position(std::size_t k, double s, double out[3]) const {
        const double h = t_[k + 1] - t_[k];
        const double s2 = s * s, s3 = s2 * s;
        const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
        const double h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        const double* r0 = r_ + 3 * k;
        const double* v0 = v_.data() + 3 * k;
        for (int c = 0; c < 3; ++c) {
            out[c] = h00 * r0[c] + h10 * h * v0[c] + h01 * r0[c + 3] + h11 * h * v0[c + 3];
        }
    }

    // The position at time tau within [t_first, t_last] of the steps first .. last - 1.
    void position_at(double tau, std::size_t first, std::size_t last, double out[3]) const {
        std::size_t k = first;
        while (k + 1 < last && tau > t_[k + 1]) ++k;
        position(k, (tau - t_[k]) / (t_[k + 1] - t_[k]), out);
    }

private:
    // Velocities as divided differences of the neighbouring samples.
    static std::vector<double> estimated(const double* t, const double* r, std::size_t n) {
        std::vector<double> v(3 * n, 0.0);
        for (std::size_t k = 0; k < n && n > 1; ++k) {
            const std::size_t lo = k == 0 ? 0 : k - 1, hi = k + 1 == n ? k : k + 1;
            for (int c = 0; c < 3; ++c) {
                v[3 * k + c] = (r[3 * hi + c] - r[3 * lo + c]) / (t[hi] - t[lo]);
            }
        }
        return v;
    }

    const double* t_;
    const double* r_;
    std::vector<double> v_;
};

// Sine of the elevation of r seen from s (NaN at the station itself).
double sine_of_elevation(const Topocentric& s, const double r[3]) {
    const double d[3] = {r[0] - s.origin[0], r[1] - s.origin[1], r[2] - s.origin[2]};
    const double up = s.up[0] * d[0] + s.up[1] * d[1] + s.up[2] * d[2];
    return up / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

PassEvent event_at(const Topocentric& s, const HermiteTrack& track, std::size_t k, double tau,
                   const double r[3]) {
    PassEvent e;
    e.sample = k;
    e.seconds = tau - track.time(k);
    direction_of(s, r, e.azimuth, e.elevation, e.range);
    return e;
}

// The crossing of the mask in step k, where above(k) != above(k + 1): bisection
// on the cubic, to 2^-50 of the step (1e-14 s of a 10 s step).
PassEvent crossing(const Topocentric& s, const HermiteTrack& track, std::size_t k,
                   double sine_mask, bool rising) {
    double lo = 0, hi = 1, r[3];
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (lo + hi);
        track.position(k, mid, r);
        const bool above = sine_of_elevation(s, r) >= sine_mask;
        if (above == rising) hi = mid; else lo = mid;
    }
    const double s_event = 0.5 * (lo + hi);
    track.position(k, s_event, r);
    const double tau = track.time(k) + s_event * (track.time(k + 1) - track.time(k));
    return event_at(s, track, k, tau, r);
}

// The highest point of the cubic over the steps around sample peak, within
// samples first .. last, by golden-section search.
PassEvent culmination(const Topocentric& s, const HermiteTrack& track, std::size_t peak,
                      std::size_t first, std::size_t last) {
    const std::size_t lo_k = peak > first ? peak - 1 : peak;
    const std::size_t hi_k = peak < last ? peak + 1 : peak;
    double r[3];
    if (lo_k == hi_k) {  // a track of one sample
        track.sample(peak, r);
        return event_at(s, track, peak, track.time(peak), r);
    }
    auto height = [&](double tau) {
        track.position_at(tau, lo_k, hi_k, r);
        return sine_of_elevation(s, r);
    };
    constexpr double GOLDEN = 0.6180339887498949;
    double a = track.time(lo_k), b = track.time(hi_k);
    double x1 = b - GOLDEN * (b - a), x2 = a + GOLDEN * (b - a);
    double f1 = height(x1), f2 = height(x2);
    for (int i = 0; i < 80; ++i) {
        if (f1 < f2) {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + GOLDEN * (b - a);
            f2 = height(x2);
        } else {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - GOLDEN * (b - a);
            f1 = height(x1);
        }
    }
    const double tau = 0.5 * (a + b);
    track.position_at(tau, lo_k, hi_k, r);
    const std::size_t k = tau >= track.time(peak) ? peak : lo_k;
    return event_at(s, track, k, tau, r);
}

void passes_of(const Topocentric& s, std::size_t station, const HermiteTrack& track,
               const double* r, std::size_t n, double sine_mask, std::vector<Pass>& out) {
    std::vector<double> sine(n);
    for (std::size_t k = 0; k < n; ++k) sine[k] = sine_of_elevation(s, r + 3 * k);
    std::size_t k = 0;
    while (k < n) {
        if (!(sine[k] >= sine_mask)) {
            ++k;
            continue;
        }
        // Samples first .. last are above the mask.
        const std::size_t first = k;
        std::size_t last = k, peak = k;
        while (last + 1 < n && sine[last + 1] >= sine_mask) {
            ++last;
            if (sine[last] > sine[peak]) peak = last;
        }
        Pass pass{station, {}, {}, {}};
        if (first > 0) pass.rise = crossing(s, track, first - 1, sine_mask, true);
        if (last + 1 < n) pass.set = crossing(s, track, last, sine_mask, false);
        pass.culmination = culmination(s, track, peak, first > 0 ? first - 1 : 0,
                                       last + 1 < n ? last + 1 : last);
        out.push_back(pass);
        k = last + 1;
    }
}

}  // namespace

std::vector<Pass> find_passes(const Topocentric* stations, std::size_t m, const double* t,
                              const double* r, const double* v, std::size_t n,
                              double min_elevation, const std::function<void()>& between) {
    std::vector<Pass> passes;
    if (n == 0) return passes;
    const HermiteTrack track(t, r, v, n);
    const double sine_mask = std::sin(min_elevation * RADIANS_PER_DEGREE);
    for (std::size_t j = 0; j < m; ++j) {
        if (j > 0 && between) between();
        passes_of(stations[j], j, track, r, n, sine_mask, passes);
    }
    return passes;
}

}  // namespace epochra
