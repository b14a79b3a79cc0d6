/*
 * Reads ISO date and time text into a day number and a nanosecond of that day, and writes such a
 * pair back as text. The parser moves one index from left to right through the date, an optional
 * time and an optional Z, and checks calendar limits before calling mjd_of_date, which checks
 * nothing. Failure returns a message and success a null pointer; the output is written only on
 * success. Both directions hold a leap second as a nanosecond count at or beyond the nominal day
 * length.
 */
#include "time/iso_text.hpp"

#include <cstdio>

namespace epochra {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// n digits at text[at], or false.
bool digits(const char* text, std::size_t length, std::size_t at, int n, int& value) {
    // The start may already be at the end of the text, as after a trailing T, so this test must
    // precede the first read. On failure value stays untouched.
    if (at + static_cast<std::size_t>(n) > length) return false;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char c = text[at + static_cast<std::size_t>(k)];
        if (!is_digit(c)) return false;
        v = 10 * v + (c - '0');
    }
    value = v;
    return true;
}

bool leap_year(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be within 1 to 12, because it indexes the array.
int days_in_month(std::int64_t year, int month) {
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : DAYS[month - 1];
}

constexpr std::int64_t NS_PER_SECOND = 1000000000;

}  // namespace

std::int64_t mjd_of_date(std::int64_t year, int month, int day) {
    // Days from 0000-03-01, years starting in March so that the leap day ends them.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    // Rounds down for negative years too: y = -1 gives -400 / 400 = -1 and year_of_era 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;
    const std::int64_t month_from_march = month > 2 ? month - 3 : month + 9;
    // The quotient counts the days before the month, from March: 0, 31, 61, 92 and so on.
    const std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 678881;  // 678881 days from 0000-03-01 to MJD 0
}

const char* parse_iso_text(const TimeTables& tables, const char* text, std::size_t length,
                           bool leap_seconds_allowed, UtcReading& out) {
    int year = 0, month = 0, day = 0;
    if (!digits(text, length, 0, 4, year) || length < 5 || text[4] != '-') {
        return "expected a date YYYY-MM-DD or YYYY-DDD";
    }
    std::size_t at = 5;
    std::int64_t mjd = 0;
    int day_of_year = 0;
    // A calendar date fails here because its third character is a hyphen, as in 2024-03-01. In
    // 2024-060 day 60 is 29 February, 59 days after 1 January.
    if (digits(text, length, 5, 3, day_of_year) &&
        (length == 8 || !is_digit(text[8]))) {
        if (day_of_year < 1 || day_of_year > (leap_year(year) ? 366 : 365)) {
            return "day of the year out of range";
        }
        mjd = mjd_of_date(year, 1, 1) + day_of_year - 1;
        at = 8;
    } else {
        if (!digits(text, length, 5, 2, month) || length < 8 || text[7] != '-' ||
            !digits(text, length, 8, 2, day)) {
            return "expected a date YYYY-MM-DD or YYYY-DDD";
        }
        if (month < 1 || month > 12) return "month out of range";
        if (day < 1 || day > days_in_month(year, month)) return "day out of range for the month";
        mjd = mjd_of_date(year, month, day);
        at = 10;
    }
    std::int64_t ns = 0;
    if (at < length && (text[at] == 'T' || text[at] == ' ')) {
        int hour = 0, minute = 0, second = 0;
        if (!digits(text, length, at + 1, 2, hour) || at + 3 >= length || text[at + 3] != ':' ||
            !digits(text, length, at + 4, 2, minute) || at + 6 >= length ||
            text[at + 6] != ':' || !digits(text, length, at + 7, 2, second)) {
            return "expected a time hh:mm:ss";
        }
        at += 9;
        std::int64_t fraction = 0;
        if (at < length && text[at] == '.') {
            ++at;
            int count = 0;
            // Reading stops at ten digits, one more than allowed, which is enough to detect an
            // overlong fraction while keeping the number small.
            while (at < length && is_digit(text[at]) && count < 10) {
                fraction = 10 * fraction + (text[at] - '0');
                ++at;
                ++count;
            }
            if (count == 0) return "expected digits after the decimal point";
            if (count > 9) return "more than 9 fraction digits";
            // Pads to nanoseconds: .25 is read as 25 with count 2 and becomes 250000000.
            for (; count < 9; ++count) fraction *= 10;
        }
        if (hour > 23) return "hour out of range";
        if (minute > 59) return "minute out of range";
        if (second > 60) return "second out of range";
        if (second == 60) {
            // A leap second exists only at the end of a day whose successor
            // starts with TAI - UTC one second larger.
            if (!leap_seconds_allowed || hour != 23 || minute != 59 ||
                utc_day_length(tables, mjd) == NANOSECONDS_PER_DAY) {
                return "second 60 on a day without a leap second";
            }
        }
        // 23:59:60.5 gives 86400500000000, past the nominal day, while mjd stays on the day that
        // the leap second ends.
        ns = ((hour * 60 + minute) * 60 + static_cast<std::int64_t>(second)) * NS_PER_SECOND +
             fraction;
    }
    // Z is also accepted after a bare date and leaves the value unchanged.
    if (at < length && text[at] == 'Z') ++at;
    if (at != length) return "unexpected text after the date and time";
    out = {mjd, ns};
    return nullptr;
}

const char* parse_iso_text(const char* text, std::size_t length, bool leap_seconds_allowed,
                           UtcReading& out) {
    return parse_iso_text(compiled_time_tables(), text, length, leap_seconds_allowed, out);
}

std::string iso_text_of(const UtcReading& reading) {
    const CivilDate date = civil_date_of(reading.mjd);
    const std::int64_t ns = reading.nanosecond_of_day;
    std::int64_t s = ns / NS_PER_SECOND;
    std::int64_t hour = s / 3600, minute = s / 60 % 60, second = s % 60;
    // Plain division would show 86400 s as 24:00:00, so the clock fields are replaced; the
    // fraction still comes from the remainder below.
    if (ns >= NANOSECONDS_PER_DAY) {  // within the leap second
        hour = 23;
        minute = 59;
        second = 60;
    }
    char text[64];
    // The sign is printed apart from the year so that the padding applies to its digits: year -5
    // becomes -0005.
    std::snprintf(text, sizeof text, "%s%04lld-%02d-%02dT%02lld:%02lld:%02lld.%09lld",
                  date.year < 0 ? "-" : "",
                  static_cast<long long>(date.year < 0 ? -date.year : date.year), date.month,
                  date.day, static_cast<long long>(hour), static_cast<long long>(minute),
                  static_cast<long long>(second), static_cast<long long>(ns % NS_PER_SECOND));
    return text;
}

}  // namespace epochra
