#ifndef EPOCHRA_TIME_DATE_ARITHMETIC_HPP
#define EPOCHRA_TIME_DATE_ARITHMETIC_HPP

// Calendar arithmetic, field by field: year with years, month with months,
// ..., nanosecond with nanoseconds.  Nothing is borrowed between fields and
// no Julian Date is consulted; a shifted instant is made from its fields like
// any other (upward carries, then every derived quantity).
//
// Each throws std::overflow_error naming the field when a field's sum or
// difference leaves the signed 32-bit range; nothing is made then.

#include "time/date_time.hpp"
#include "time/time_delta.hpp"

namespace epochra {

// later - earlier as a calendar difference (not an elapsed time).
TimeDelta difference(const DateTime& later, const DateTime& earlier);

DateTime shifted_forward(const DateTime& instant, const TimeDelta& step);
DateTime shifted_backward(const DateTime& instant, const TimeDelta& step);

}  // namespace epochra

#endif  // EPOCHRA_TIME_DATE_ARITHMETIC_HPP
