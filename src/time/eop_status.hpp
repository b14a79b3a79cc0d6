#ifndef EPOCHRA_TIME_EOP_STATUS_HPP
#define EPOCHRA_TIME_EOP_STATUS_HPP

// Where an instant's Earth-orientation values come from: rows of observed
// values, rows of predictions, or neither (outside the daily table, where the
// nearest end row is held).

#include <cstdint>

#include "time/calendar.hpp"
#include "time/time_tables.hpp"

namespace epochra {

inline constexpr std::uint8_t EOP_OBSERVED = 0;
inline constexpr std::uint8_t EOP_PREDICTED = 1;
inline constexpr std::uint8_t EOP_OUTSIDE = 2;

// The status of the UTC instant d in `tables`: an instant between two rows
// is as good as the later of them; one past 00:00 of the last row lies
// outside.
std::uint8_t eop_status_of(const TimeTables& tables, const UtcDay& d);

}  // namespace epochra

#endif  // EPOCHRA_TIME_EOP_STATUS_HPP
