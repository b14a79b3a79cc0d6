#ifndef EPOCHRA_TIME_DATE_TIME_HPP
#define EPOCHRA_TIME_DATE_TIME_HPP

#include <array>
#include <cstdint>

#include <Eigen/Core>

namespace epochra {

// The names of the seven calendar fields, as DateTime, its constructors and
// every array of instants spell them, from the year down.
inline constexpr int CALENDAR_FIELD_COUNT = 7;
inline constexpr std::array<const char*, CALENDAR_FIELD_COUNT> CALENDAR_FIELD_NAMES = {
    "year", "month", "day", "hour", "minute", "second", "nanosecond"};

// One instant, given by civil calendar fields on the UTC scale.
//
// setup() normalises the time-of-day fields (upward carries only) and computes
// every derived quantity once: Julian Dates in UTC, UT1, TAI and TT, the
// offsets from the built-in tables, polar motion, the mean obliquity, the IAU
// 1980 nutation angles and the Greenwich hour angles of the mean and true
// equinox.  The frame matrices are built on request from the stored fields.
//
// A plain value: copying copies every field, and fields may be written
// directly afterwards without anything being recomputed.
struct DateTime {
    // Calendar fields, UTC, proleptic Gregorian (but see julian_date_utc
    // for century years before 0).  After setup: second <= 59,
    // minute <= 59, hour <= 23, nanosecond <= 999999999; nothing else is
    // folded (negative fields stay negative, days may exceed the month).
    std::int32_t year;
    std::int32_t month;  // 1 = January
    std::int32_t day;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
    std::int32_t nanosecond;  // within the second

    // Julian Dates and Modified Julian Dates (days); MJD = JD - 2400000.5.
    double jd_utc = 0.0;
    double jd_ut1 = 0.0;
    double jd_tai = 0.0;
    double jd_tt = 0.0;
    double mjd_utc = 0.0;
    double mjd_ut1 = 0.0;
    double mjd_tai = 0.0;
    double mjd_tt = 0.0;
    double centuries_tt = 0.0;    // Julian centuries of TT since J2000.0
    double gmst = 0.0;            // Greenwich hour angle of the mean equinox (rad)
    double gast = 0.0;            // Greenwich hour angle of the true equinox (rad)
    double delta_psi = 0.0;       // nutation in longitude (rad)
    double delta_epsilon = 0.0;   // nutation in obliquity (rad)
    double mean_obliquity = 0.0;  // mean obliquity of the ecliptic (rad)
    double px = 0.0;              // polar motion x (arcsec)
    double py = 0.0;              // polar motion y (arcsec)
    double tai_minus_utc = 0.0;   // seconds
    double ut1_minus_utc = 0.0;   // seconds

    // Stores the seven fields and runs setup().  Throws std::overflow_error
    // when a carry of the normalisation would leave the 32-bit range.
    DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0,
             std::int32_t minute = 0, std::int32_t second = 0, std::int32_t nanosecond = 0);

    // Stores the seven fields only, every derived field 0.0, for a caller
    // that sets up many instants together (time/batched_setup.hpp) and does
    // so before any derived field is read.
    struct FieldsOnly {};
    DateTime(FieldsOnly, std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
             std::int32_t minute, std::int32_t second, std::int32_t nanosecond);

    // Normalises the calendar fields in place and recomputes every derived
    // field from them; reads no derived field before writing it.
    void setup();

    // IAU 1980 nutation at centuries_tt: {delta psi, delta epsilon} in radians.
    std::array<double, 2> delta_psi_delta_epsilon() const;

    // Frame rotations; source-frame coordinates multiplied on the left by the
    // matrix give target-frame coordinates.
    Eigen::Matrix3d j2000_to_mod() const;
    Eigen::Matrix3d mod_to_tod() const;
    Eigen::Matrix3d tod_to_teme() const;
    Eigen::Matrix3d teme_to_gtod() const;
    Eigen::Matrix3d gtod_to_itrf() const;
    Eigen::Matrix3d itrf_to_j2000() const;
    // gtod_to_itrf() times teme_to_gtod(), bit for bit that product, built
    // in one piece.
    Eigen::Matrix3d teme_to_itrf() const;
};

}  // namespace epochra

#endif  // EPOCHRA_TIME_DATE_TIME_HPP
