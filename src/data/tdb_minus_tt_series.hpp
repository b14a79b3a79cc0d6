// Generated from data/tdb_minus_tt_series.csv (792 terms, amplitude * T^power * sin(frequency * T + phase)).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.

#ifndef EPOCHRA_DATA_TDB_MINUS_TT_SERIES_HPP
#define EPOCHRA_DATA_TDB_MINUS_TT_SERIES_HPP

namespace epochra {

inline constexpr int TDB_TERMS = 792;

// power of T, Julian millennia of TT from J2000.0
extern const double vTDB_POWER[TDB_TERMS];
// amplitude (microseconds)
extern const double vTDB_AMPLITUDE_US[TDB_TERMS];
// frequency (radians per Julian millennium)
extern const double vTDB_FREQUENCY[TDB_TERMS];
// phase (radians)
extern const double vTDB_PHASE[TDB_TERMS];

}  // namespace epochra

#endif  // EPOCHRA_DATA_TDB_MINUS_TT_SERIES_HPP
