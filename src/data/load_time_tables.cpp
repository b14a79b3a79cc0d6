#include "data/load_time_tables.hpp"

#include "data/leap_seconds.hpp"
#include "data/nutation_iau1980.hpp"

namespace epochra {

namespace {
std::vector<double> copy_of(const double* first, int length) {
    return std::vector<double>(first, first + length);
}
}  // namespace

// All eleven vectors are defined in this one translation unit so that static
// initialisation builds them in the order written here (and destroys them in
// the reverse order at exit).
const std::vector<double> PL = copy_of(vPL, NUTATION_TERMS);
const std::vector<double> PLPRIME = copy_of(vPLPRIME, NUTATION_TERMS);
const std::vector<double> PF = copy_of(vPF, NUTATION_TERMS);
const std::vector<double> PD = copy_of(vPD, NUTATION_TERMS);
const std::vector<double> POMEGA = copy_of(vPOMEGA, NUTATION_TERMS);
const std::vector<double> P6 = copy_of(vP6, NUTATION_TERMS);
const std::vector<double> P7 = copy_of(vP7, NUTATION_TERMS);
const std::vector<double> P8 = copy_of(vP8, NUTATION_TERMS);
const std::vector<double> P9 = copy_of(vP9, NUTATION_TERMS);
const std::vector<double> LEAP_JDS = copy_of(vLEAP_JDS, LEAP_ROWS);
const std::vector<double> TAI_MINUS_UTC = copy_of(vTAI_MINUS_UTC, LEAP_ROWS);

}  // namespace epochra
