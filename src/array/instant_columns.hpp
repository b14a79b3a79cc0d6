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
// UTC day of the fields (array/utc_day_cursor.hpp), and the calendar is worked out once per
// date for it and for jd_utc.  The operations are those of
// setup() (time/setup_steps.hpp and the functions it calls), in its order,
// so every value is the bit pattern DateTime::setup() gives for the same
// fields.  Only gast runs the nutation series; gmst and the pole never do.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "time/calendar.hpp"
#include "time/date_time.hpp"
#include "time/exact_instants.hpp"
#include "time/time_tables.hpp"
#include "util/kept_blocks.hpp"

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
    ut1_minus_utc,  // the last: QUANTITY_COUNT counts to it
};
inline constexpr int QUANTITY_COUNT = static_cast<int>(Quantity::ut1_minus_utc) + 1;

// What the loops, the bindings and the documentation know of a quantity.
struct QuantityInfo {
    Quantity quantity;
    const char* name;         // as Python and DateTime spell it ("jd_utc")
    const char* description;  // what it is and its unit, one sentence
    // The quantities its loop reads as columns, which must be complete over
    // the range before the loop runs; -1 for none.
    std::array<int, 2> inputs;
    bool reads_daily_table;  // UT1 - UTC or the pole, whose table ends
};

namespace quantity_table {
constexpr int of(Quantity q) { return static_cast<int>(q); }
constexpr std::array<int, 2> NONE = {-1, -1};
constexpr std::array<int, 2> from(Quantity a) { return {of(a), -1}; }
constexpr std::array<int, 2> from(Quantity a, Quantity b) { return {of(a), of(b)}; }
}  // namespace quantity_table

// One entry per quantity, in the order of the enum (checked below).
inline constexpr std::array<QuantityInfo, QUANTITY_COUNT> QUANTITIES = [] {
    using Q = Quantity;
    using quantity_table::from;
    using quantity_table::NONE;
    return std::array<QuantityInfo, QUANTITY_COUNT>{{
        {Q::jd_utc, "jd_utc", "Julian Date, UTC (days).", NONE, false},
        {Q::jd_ut1, "jd_ut1", "Julian Date, UT1 (days).", from(Q::jd_utc, Q::ut1_minus_utc), true},
        {Q::jd_tai, "jd_tai", "Julian Date, TAI (days).", from(Q::jd_utc, Q::tai_minus_utc),
         false},
        {Q::jd_tt, "jd_tt", "Julian Date, TT (days).", from(Q::jd_tai), false},
        {Q::mjd_utc, "mjd_utc", "Modified Julian Date, UTC (days).", from(Q::jd_utc), false},
        {Q::mjd_ut1, "mjd_ut1", "Modified Julian Date, UT1 (days).",
         from(Q::mjd_utc, Q::ut1_minus_utc), true},
        {Q::mjd_tai, "mjd_tai", "Modified Julian Date, TAI (days).",
         from(Q::mjd_utc, Q::tai_minus_utc), false},
        {Q::mjd_tt, "mjd_tt", "Modified Julian Date, TT (days).", from(Q::mjd_tai), false},
        {Q::gmst, "gmst",
         "Greenwich hour angle of the mean equinox (radians, not reduced; IAU 1982).",
         from(Q::jd_ut1), true},
        {Q::gast, "gast", "Greenwich hour angle of the true equinox (radians, not reduced).",
         from(Q::gmst, Q::jd_tt), true},
        {Q::px, "px", "Polar motion x (arcseconds), interpolated in the daily table.",
         from(Q::mjd_utc), true},
        {Q::py, "py", "Polar motion y (arcseconds), interpolated in the daily table.",
         from(Q::mjd_utc), true},
        {Q::tai_minus_utc, "tai_minus_utc", "TAI - UTC (seconds), from the leap-second table.",
         NONE, false},
        {Q::ut1_minus_utc, "ut1_minus_utc",
         "UT1 - UTC (seconds), interpolated in the daily table.", from(Q::mjd_utc), true},
    }};
}();

// Every entry in its place, named and described, its inputs other
// quantities: a forgotten or misplaced entry does not compile.
constexpr bool quantity_table_complete() {
    for (int k = 0; k < QUANTITY_COUNT; ++k) {
        const QuantityInfo& q = QUANTITIES[static_cast<std::size_t>(k)];
        if (static_cast<int>(q.quantity) != k || q.name == nullptr || q.description == nullptr) {
            return false;
        }
        for (int input : q.inputs) {
            if (input < -1 || input >= QUANTITY_COUNT || input == k) return false;
        }
    }
    return true;
}
static_assert(quantity_table_complete(), "QUANTITIES: one entry per Quantity, in order");

constexpr const QuantityInfo& quantity_info(Quantity q) {
    return QUANTITIES[static_cast<std::size_t>(q)];
}
constexpr const char* quantity_name(Quantity q) { return quantity_info(q).name; }

// One calendar field of N instants.
using FieldColumn = UnsetVector<std::int32_t>;

// The seven calendar fields of N instants, one vector per field.
struct CalendarColumns {
    FieldColumn year, month, day, hour, minute, second, nanosecond;

    std::size_t size() const { return year.size(); }

    // Room for n instants, their fields not yet set: every maker of columns
    // sets every row (or refuses them all).
    void resize(std::size_t n);

    // Stores the fields of instant i after normalising them as setup() does.
    // Throws std::overflow_error as normalise_carries does; nothing is then
    // stored.
    void set_normalised(std::size_t i, std::int32_t y, std::int32_t mo, std::int32_t d,
                        std::int32_t h, std::int32_t mi, std::int32_t s, std::int32_t ns) {
        // Fields below their limits carry nothing into the next
        // (normalise_carries leaves them, negative ones included): stored as
        // they are.
        if (ns < 1000000000 && s < 60 && mi < 60 && h < 24) {
            year[i] = y;
            month[i] = mo;
            day[i] = d;
            hour[i] = h;
            minute[i] = mi;
            second[i] = s;
            nanosecond[i] = ns;
            return;
        }
        set_carried(i, y, mo, d, h, mi, s, ns);
    }

    // set_normalised where a field reaches its limit: the carries worked out.
    void set_carried(std::size_t i, std::int32_t year, std::int32_t month, std::int32_t day,
                     std::int32_t hour, std::int32_t minute, std::int32_t second,
                     std::int32_t nanosecond);

    // Stores fields that are normalised already, such as fields_of gives,
    // as instant i.
    void set(std::size_t i, const Fields& f) {
        year[i] = f.year;
        month[i] = f.month;
        day[i] = f.day;
        hour[i] = f.hour;
        minute[i] = f.minute;
        second[i] = f.second;
        nanosecond[i] = f.nanosecond;
    }

    // Instant i as a DateTime holding its fields only (derived fields 0).
    DateTime fields_at(std::size_t i) const {
        return DateTime(DateTime::FieldsOnly{}, year[i], month[i], day[i], hour[i], minute[i],
                        second[i], nanosecond[i]);
    }

    // The exact UTC day and time into it of instant i.
    UtcDay utc_day_at(std::size_t i) const { return exact_utc_day(fields_at(i)); }
};

// The earliest and the latest instant's exact UTC day, of fields that are
// not empty.
std::pair<UtcDay, UtcDay> utc_day_span(const CalendarColumns& fields);

// The seven columns by name, in the order of the fields.
struct CalendarField {
    const char* name;
    FieldColumn CalendarColumns::*column;
};
inline constexpr std::array<CalendarField, CALENDAR_FIELD_COUNT> CALENDAR_FIELDS = {{
    {CALENDAR_FIELD_NAMES[0], &CalendarColumns::year},
    {CALENDAR_FIELD_NAMES[1], &CalendarColumns::month},
    {CALENDAR_FIELD_NAMES[2], &CalendarColumns::day},
    {CALENDAR_FIELD_NAMES[3], &CalendarColumns::hour},
    {CALENDAR_FIELD_NAMES[4], &CalendarColumns::minute},
    {CALENDAR_FIELD_NAMES[5], &CalendarColumns::second},
    {CALENDAR_FIELD_NAMES[6], &CalendarColumns::nanosecond},
}};

// Read-only access to the columns already computed, by quantity; a loop reads
// only the columns its entry's inputs name.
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

// A set of quantities, one bit each.
class QuantitySet {
public:
    constexpr QuantitySet() = default;
    constexpr QuantitySet(Quantity q) : bits_(bit(q)) {}  // NOLINT: one quantity is a set

    constexpr bool has(Quantity q) const { return (bits_ & bit(q)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr QuantitySet with(Quantity q) const { return QuantitySet(bits_ | bit(q)); }
    constexpr QuantitySet without(Quantity q) const { return QuantitySet(bits_ & ~bit(q)); }
    constexpr bool operator==(QuantitySet other) const { return bits_ == other.bits_; }

private:
    constexpr explicit QuantitySet(std::uint32_t bits) : bits_(bits) {}
    static constexpr std::uint32_t bit(Quantity q) {
        return std::uint32_t{1} << static_cast<unsigned>(q);
    }
    std::uint32_t bits_ = 0;
};

// The quantities of `wanted` and every quantity they are formed from.
constexpr QuantitySet with_inputs(QuantitySet wanted) {
    // Inputs lie at most QUANTITY_COUNT steps deep: one sweep per step.
    for (int step = 0; step < QUANTITY_COUNT; ++step) {
        for (int k = 0; k < QUANTITY_COUNT; ++k) {
            if (!wanted.has(static_cast<Quantity>(k))) continue;
            for (int input : QUANTITIES[static_cast<std::size_t>(k)].inputs) {
                if (input >= 0) wanted = wanted.with(static_cast<Quantity>(input));
            }
        }
    }
    return wanted;
}

// Computes the quantities of `wanted` for the instants [begin, end): quantity
// q into out[q][0 .. end - begin).  Each quantity's inputs are either in
// `wanted`, and then computed first, or complete columns in `known`.  The
// instants are taken a block at a time, every wanted quantity of a block
// before the next block, so what one quantity reads of another is still in
// the cache; the exact UTC day, the leap seconds and the daily table's row of
// an instant are found once for all the quantities that read the tables.
// The leap seconds and the daily table come from `tables`.
void fill_quantities(const CalendarColumns& fields, QuantitySet wanted,
                     const QuantityColumns& known, std::size_t begin, std::size_t end,
                     const std::array<double*, QUANTITY_COUNT>& out,
                     const TimeTables& tables = compiled_time_tables());

// Computes quantity q alone for the instants [begin, end) into
// out[0 .. end - begin), its inputs read from `known`.
void fill_quantity(const CalendarColumns& fields, Quantity q, const QuantityColumns& known,
                   std::size_t begin, std::size_t end, double* out,
                   const TimeTables& tables = compiled_time_tables());

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_INSTANT_COLUMNS_HPP
