#ifndef EPOCHRA_TIME_TEXT_FORMS_HPP
#define EPOCHRA_TIME_TEXT_FORMS_HPP

// Text forms of the stored integer fields, shown as they stand (no
// normalisation, no padding).  The digits after the point of a DateTime are
// its nanosecond count as an integer: 500000000 ns shows as ".500000000" and
// 5 ns as ".5".

#include <string>

#include "time/date_time.hpp"
#include "time/time_delta.hpp"

namespace epochra {

std::string date_time_str(const DateTime& d);     // "2020-1-2 3:4:5.6"
std::string date_time_repr(const DateTime& d);    // "<DateTime: 2020-1-2 3:4:5.6>"
std::string time_delta_str(const TimeDelta& t);   // "0Y 0M -3D 5h 0m 0s 0ns"
std::string time_delta_repr(const TimeDelta& t);  // "<TimeDelta: 0Y 0M -3D 5h 0m 0s 0ns>"

}  // namespace epochra

#endif  // EPOCHRA_TIME_TEXT_FORMS_HPP
