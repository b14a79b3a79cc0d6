// Generated from data/eop_daily.csv (13007 rows, 12635 observed, then predicted).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.

#ifndef EPOCHRA_DATA_EOP_OBSERVED_HPP
#define EPOCHRA_DATA_EOP_OBSERVED_HPP

namespace epochra {

// Rows 0 .. EOP_OBSERVED_ROWS - 1 of the daily table are observed values;
// the rows after them are predictions.
inline constexpr int EOP_OBSERVED_ROWS = 12635;

}  // namespace epochra

#endif  // EPOCHRA_DATA_EOP_OBSERVED_HPP
