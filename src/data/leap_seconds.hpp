// Generated from data/leap_seconds.csv (1972-01-01 .. 2017-01-01, 28 rows).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.

#ifndef EPOCHRA_DATA_LEAP_SECONDS_HPP
#define EPOCHRA_DATA_LEAP_SECONDS_HPP

namespace epochra {

inline constexpr int LEAP_ROWS = 28;

// UTC Julian Date (00:00 UTC) from which the row applies (days)
extern const double vLEAP_JDS[LEAP_ROWS];
// TAI - UTC from that date on (seconds)
extern const double vTAI_MINUS_UTC[LEAP_ROWS];

}  // namespace epochra

#endif  // EPOCHRA_DATA_LEAP_SECONDS_HPP
