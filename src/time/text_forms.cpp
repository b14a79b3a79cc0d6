/*
 * Joins the integer fields with fixed separators; each repr form wraps the matching str form, so a
 * change to the str text shows in both.
 */
#include "time/text_forms.hpp"

namespace epochra {

using std::to_string;

std::string date_time_str(const DateTime& d) {
    return to_string(d.year) + "-" + to_string(d.month) + "-" + to_string(d.day) + " " +
           to_string(d.hour) + ":" + to_string(d.minute) + ":" + to_string(d.second) + "." +
           to_string(d.nanosecond);
}

std::string date_time_repr(const DateTime& d) { return "<DateTime: " + date_time_str(d) + ">"; }

// Zero fields are printed too, so the text always has the same seven parts in the same order.
std::string time_delta_str(const TimeDelta& t) {
    return to_string(t.years) + "Y " + to_string(t.months) + "M " + to_string(t.days) + "D " +
           to_string(t.hours) + "h " + to_string(t.minutes) + "m " + to_string(t.seconds) + "s " +
           to_string(t.nanoseconds) + "ns";
}

std::string time_delta_repr(const TimeDelta& t) { return "<TimeDelta: " + time_delta_str(t) + ">"; }

}  // namespace epochra
