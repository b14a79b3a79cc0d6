#ifndef EPOCHRA_ARRAY_INSTANT_COLUMNS_HPP
#define EPOCHRA_ARRAY_INSTANT_COLUMNS_HPP

// Many instants as columns: the seven calendar fields of each, normalised as
// DateTime normalises them, and loops that compute one derived quantity for a
// range of them into a caller's buffer.
//
// A DateTime computes its eighteen derived quantities at once.  Here each is
// computed alone, on request, from the calendar fields and from quantities
// already computed: jd_tt, for example, is formed from the columns jd_tai,
// and jd_tai from jd_utc and tai_minus_utc; the table lookups take the exact
// UTC day of the fields, found from mjd_utc away from midnight.  The operations are those of
// setup() (time/setup_steps.hpp and the functions it calls), in its order,
// so every value is the bit pattern DateTime::setup() gives for the same
// fields.  Only gast runs the nutation series; gmst and the pole never do.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "time/calendar.hpp"
#include "time/date_time.hpp"
#include "time/time_tables.hpp"

namespace epochra {

// The fourteen quantities, in the order of DateTime's fields.
enum class Quantity : int {
    jd_utc,
    jd_ut1,
    jd_tai,
    jd_tt,
    mjd_utc,
    mjd_ut1,
    mjd_tai,
    mjd_tt,
    gmst,
    gast,
    px,
    py,
    tai_minus_utc,
    ut1_minus_utc,
};
inline constexpr int QUANTITY_COUNT = 14;

// The name of a quantity as Python and DateTime spell it ("jd_utc").
const char* quantity_name(Quantity q);

// The quantities a quantity's loop reads as columns, which must be complete
// over the range before the loop runs; up to three, the rest -1.
std::array<int, 3> quantity_inputs(Quantity q);

// The seven calendar fields of N instants, one vector per field.
struct CalendarColumns {
    std::vector<std::int32_t> year, month, day, hour, minute, second, nanosecond;

    std::size_t size() const { return year.size(); }

    // Room for n instants, every field 0.
    void resize(std::size_t n);

    // Stores the fields of instant i after normalising them as setup() does.
    // Throws std::overflow_error as normalise_carries does; nothing is then
    // stored.
    void set_normalised(std::size_t i, std::int32_t year, std::int32_t month, std::int32_t day,
                        std::int32_t hour, std::int32_t minute, std::int32_t second,
                        std::int32_t nanosecond);

    // Instant i as a DateTime holding its fields only (derived fields 0).
    DateTime fields_at(std::size_t i) const {
        return DateTime(DateTime::FieldsOnly{}, year[i], month[i], day[i], hour[i], minute[i],
                        second[i], nanosecond[i]);
    }

    // The exact UTC day and time into it of instant i.
    UtcDay utc_day_at(std::size_t i) const { return exact_utc_day(fields_at(i)); }
};

// Read-only access to the columns already computed, by quantity; a loop reads
// only the columns quantity_inputs names.
using QuantityColumns = std::array<const double*, QUANTITY_COUNT>;

// What the nutation series and the obliquity give at one instant, as setup()
// forms them from jd_tt.
struct NutationOfDate {
    double centuries_tt;
    double centuries_tt_cubed;  // std::pow(centuries_tt, 3)
    double mean_obliquity;
    double delta_psi;
    double delta_epsilon;
    double omega;      // longitude of the Moon's node, which gast takes again,
    double sin_omega;  // and its sine
};

// The nutation of count instants from their TT Julian Dates, the series run
// NUTATION_LANES instants at a time in vector lanes (the bits of setup()).
void nutation_of_dates(const double* jd_tt, std::size_t count, NutationOfDate* out);

// Computes quantity q for the instants [begin, end) into out[0 .. end - begin),
// reading the leap seconds and the daily table from `tables`.
void fill_quantity(const CalendarColumns& fields, Quantity q, const QuantityColumns& known,
                   std::size_t begin, std::size_t end, double* out,
                   const TimeTables& tables = compiled_time_tables());

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_INSTANT_COLUMNS_HPP
