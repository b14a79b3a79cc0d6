// Generated from data/eop_daily.csv (MJD 48743 .. 61749, 13007 rows, one per day, observed to MJD 61377).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.

#ifndef EPOCHRA_DATA_EOP_DAILY_HPP
#define EPOCHRA_DATA_EOP_DAILY_HPP

namespace epochra {

inline constexpr int EOP_ROWS = 13007;

// Modified Julian Date of the row, 00:00 UTC (days)
extern const double vEOPMJD[EOP_ROWS];
// polar motion x (arcseconds)
extern const double vEOPx[EOP_ROWS];
// polar motion y (arcseconds)
extern const double vEOPy[EOP_ROWS];
// UT1 - UTC (seconds; added to UTC gives UT1)
extern const double vUTC_MINUS_UT1[EOP_ROWS];

}  // namespace epochra

#endif  // EPOCHRA_DATA_EOP_DAILY_HPP
