#include "time/time_tables.hpp"

#include "data/celestial_pole_offsets.hpp"
#include "data/eop_daily.hpp"
#include "data/eop_observed.hpp"
#include "data/leap_seconds.hpp"

namespace epochra {

// The rows of the celestial pole offsets are found in the daily table, so the
// two must hold the same days; tools/generate_tables.py refuses anything else.
static_assert(CELESTIAL_POLE_OFFSET_ROWS == EOP_ROWS,
              "the celestial pole offsets are one row for each row of the daily table");

namespace {
// Constant-initialised (addresses and constants only), so it is whole before
// any dynamic initialiser of another translation unit can read it.
constexpr TimeTables COMPILED{vLEAP_JDS,  vTAI_MINUS_UTC, LEAP_ROWS, vEOPMJD, vEOPx,
                              vEOPy,      vUTC_MINUS_UT1, vCPO_DX,   vCPO_DY, EOP_ROWS,
                              EOP_OBSERVED_ROWS};
}  // namespace

const TimeTables& compiled_time_tables() { return COMPILED; }

}  // namespace epochra
