/*
 * Classifies a UTC instant by its row in the daily table.
 */
#include "time/eop_status.hpp"

namespace epochra {

std::uint8_t eop_status_of(const TimeTables& tables, const UtcDay& d) {
    const std::int64_t first = static_cast<std::int64_t>(tables.eop_mjd[0]);
    const std::int64_t row = d.mjd - first;
    const std::int64_t last = tables.eop_rows - 1;
    if (row < 0 || row > last || (row == last && d.nanosecond_of_day > 0)) return EOP_OUTSIDE;
    // The later of the rows interpolated between decides.
    const std::int64_t latest = d.nanosecond_of_day > 0 ? row + 1 : row;
    // With 100 observed rows of 200, 00:00 on row 99 is observed; one nanosecond later is
    // predicted.
    return latest < tables.observed_rows ? EOP_OBSERVED : EOP_PREDICTED;
}

}  // namespace epochra
