#ifndef EPOCHRA_TIME_TIME_TABLES_HPP
#define EPOCHRA_TIME_TIME_TABLES_HPP

// The leap-second table and the daily Earth-orientation table as the lookups
// read them: contiguous columns of doubles and their lengths.  The tables
// compiled in (src/data/) are one instance; a program may hold others, made at
// run time from newer IERS files merged onto the compiled ones (with leap
// seconds announced since the build, perhaps), and pass them to the lookups of
// time/time_scales.hpp and time/celestial_pole_offsets.hpp and to the scale
// readings of time/scale_readings.hpp.
//
// A TimeTables only points at its columns: whoever makes one keeps them alive
// for as long as it is used.  The rules every instance keeps (the compiled one
// by construction, a loaded one by the checks of its loader):
//   - leap_rows >= 1, leap_jds in date order, each 00:00 UTC (x.5), and
//     tai_minus_utc whole seconds;
//   - eop_rows >= 1, eop_mjd one whole day after another without a gap;
//   - x, y, ut1_minus_utc, dx and dy hold eop_rows values each;
//   - the first observed_rows rows are observed values, the rest predictions.

namespace epochra {

struct TimeTables {
    // TAI - UTC (seconds) from UTC Julian Date leap_jds[i], 00:00 UTC, on.
    const double* leap_jds;
    const double* tai_minus_utc;
    int leap_rows;

    // One row per day from eop_mjd[0] (MJD, 00:00 UTC): polar motion x and y
    // (arcseconds), UT1 - UTC (seconds) and the celestial pole offsets dX and
    // dY (milliarcseconds).
    const double* eop_mjd;
    const double* x;
    const double* y;
    const double* ut1_minus_utc;
    const double* dx;
    const double* dy;
    int eop_rows;
    int observed_rows;
};

// The tables compiled into the library.
const TimeTables& compiled_time_tables();

}  // namespace epochra

#endif  // EPOCHRA_TIME_TIME_TABLES_HPP
