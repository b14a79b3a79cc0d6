// Generated from data/celestial_pole_offsets.csv (MJD 48743 .. 61749, 13007 rows, the days of eop_daily.csv, observed to MJD 61368, predicted to MJD 61458, held to MJD 61749).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.

#ifndef EPOCHRA_DATA_CELESTIAL_POLE_OFFSETS_HPP
#define EPOCHRA_DATA_CELESTIAL_POLE_OFFSETS_HPP

namespace epochra {

inline constexpr int CELESTIAL_POLE_OFFSET_ROWS = 13007;

// Rows 0 .. CELESTIAL_POLE_OBSERVED_ROWS - 1 hold IERS values, the next
// CELESTIAL_POLE_PREDICTED_ROWS IERS predictions, and the rest the last
// prediction held.
inline constexpr int CELESTIAL_POLE_OBSERVED_ROWS = 12626;
inline constexpr int CELESTIAL_POLE_PREDICTED_ROWS = 90;

// celestial pole offset dX, IAU 2000A (milliarcseconds)
extern const double vCPO_DX[CELESTIAL_POLE_OFFSET_ROWS];
// celestial pole offset dY, IAU 2000A (milliarcseconds)
extern const double vCPO_DY[CELESTIAL_POLE_OFFSET_ROWS];

}  // namespace epochra

#endif  // EPOCHRA_DATA_CELESTIAL_POLE_OFFSETS_HPP
