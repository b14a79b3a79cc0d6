// Reads instants as seven calendar fields per line from standard input and
// prints the calendar fields as set up, every derived field of each, the
// nutation angles and the six frame matrices, as C99 hexadecimal floats, one
// line per instant.  Built by
// tools/compare_builds.py against two source trees, so that two versions of
// the core can be compared bit for bit.

#include <cstdio>

#include "time/date_time.hpp"

int main() {
    long fields[7];
    while (std::scanf("%ld %ld %ld %ld %ld %ld %ld", &fields[0], &fields[1], &fields[2],
                      &fields[3], &fields[4], &fields[5], &fields[6]) == 7) {
        const epochra::DateTime d(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                                  fields[6]);
        const double values[] = {static_cast<double>(d.year), static_cast<double>(d.month),
                                 static_cast<double>(d.day), static_cast<double>(d.hour),
                                 static_cast<double>(d.minute), static_cast<double>(d.second),
                                 static_cast<double>(d.nanosecond), d.jd_utc,  d.jd_ut1,  d.jd_tai,  d.jd_tt,  d.mjd_utc,
                                 d.mjd_ut1, d.mjd_tai, d.mjd_tt,  d.centuries_tt,
                                 d.gmst,    d.gast,    d.delta_psi, d.delta_epsilon,
                                 d.mean_obliquity, d.px, d.py, d.tai_minus_utc,
                                 d.ut1_minus_utc};
        for (double v : values) std::printf("%a ", v);
        const Eigen::Matrix3d matrices[] = {d.j2000_to_mod(), d.mod_to_tod(), d.tod_to_teme(),
                                            d.teme_to_gtod(), d.gtod_to_itrf(),
                                            d.itrf_to_j2000()};
        for (const Eigen::Matrix3d& m : matrices) {
            for (int i = 0; i < 9; ++i) std::printf("%a ", m(i % 3, i / 3));
        }
        std::printf("\n");
    }
    return 0;
}
