#ifndef EPOCHRA_DATA_LOAD_TIME_TABLES_HPP
#define EPOCHRA_DATA_LOAD_TIME_TABLES_HPP

// Working copies of the built-in tables, made once when the shared object is
// loaded and only read afterwards.  The daily Earth-orientation arrays are not
// copied: they are read where they stand (data/eop_daily.hpp).

#include <vector>

namespace epochra {

// IAU 1980 nutation series, one entry per term (see data/nutation_iau1980.hpp).
extern const std::vector<double> PL;
extern const std::vector<double> PLPRIME;
extern const std::vector<double> PF;
extern const std::vector<double> PD;
extern const std::vector<double> POMEGA;
extern const std::vector<double> P6;
extern const std::vector<double> P7;
extern const std::vector<double> P8;
extern const std::vector<double> P9;

// Leap-second table: TAI_MINUS_UTC[i] seconds from UTC Julian Date LEAP_JDS[i] on.
extern const std::vector<double> LEAP_JDS;
extern const std::vector<double> TAI_MINUS_UTC;

}  // namespace epochra

#endif  // EPOCHRA_DATA_LOAD_TIME_TABLES_HPP
