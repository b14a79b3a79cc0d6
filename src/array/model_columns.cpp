/*
 * Turns rows of UTC calendar fields into columns of Earth-orientation model values, either one
 * group at a time or several in a single pass. Each row goes through a UtcDayCursor to an exact
 * UTC day, then either to a two-part date on TT or UT1 for the IAU 2006 routines, or to the daily
 * table for the pole offsets. The cursor and the table rows kept for the current day are local to
 * each call, so nothing carries over between calls.
 */
#include "array/model_columns.hpp"

#include "array/utc_day_cursor.hpp"

#include "frames/iau2006/cip_coordinates.hpp"
#include "frames/iau2006/earth_rotation_angle.hpp"
#include "frames/iau2006/terrestrial_intermediate.hpp"
#include "time/celestial_pole_offsets.hpp"
#include "time/two_part_dates.hpp"

namespace epochra {

// Scans the whole table, so members come out in table order: cip gives cip_x, cip_y, cio_s with
// count 3. The header's static_assert limits a group to three, which keeps the writes inside
// member[3].
ModelGroupMembers model_group_members(ModelGroup g) {
    ModelGroupMembers members{0, {}};
    for (const ModelQuantityInfo& q : MODEL_QUANTITIES) {
        if (q.group == g) members.member[members.count++] = q.quantity;
    }
    return members;
}

namespace {

// The rows of the daily table around 00:00 UTC of one day, kept while the
// instants stay on that day; the fraction into it is the instant's.
struct PoleOffsetDay {
    const TimeTables& tables;
    // A separate flag is needed because 0 is itself a possible mjd.
    bool known = false;
    std::int64_t mjd = 0;
    DailyTablePosition rows{};

    CelestialPoleOffsets at(const UtcDay& utc) {
        if (!known || utc.mjd != mjd) {
            known = true;
            mjd = utc.mjd;
            // As celestial_pole_offsets finds them: from the day alone;
            // outside the table both are the end row and the fraction 0.
            rows = daily_table_position(tables, mjd, static_cast<double>(mjd));
        }
        // Work on a copy, so the kept rows stay those of 00:00 for later instants of the day.
        DailyTablePosition where = rows;
        // The fraction of the UTC day from its integer nanoseconds.
        if (where.next != where.row) {
            where.fraction = static_cast<double>(utc.nanosecond_of_day) / 86400e9;
        }
        return celestial_pole_offsets_at(tables, where);
    }
};

}  // namespace

// Output starts at out[k][0] while fields and input are indexed by i from instant 0. The order of
// out must match model_group_members.
void fill_model_group(const CalendarColumns& fields, ModelGroup g, const double* input,
                      std::size_t begin, std::size_t end, double* const* out,
                      const TimeTables& tables) {
    UtcDayCursor days(fields);
    switch (g) {
        case ModelGroup::cip:
            for (std::size_t i = begin; i < end; ++i) {
                const TwoPartDate tt = two_part_date(days.at(i), TwoPartScale::tt, input[i]);
                const iau2006::CipCoordinates c = iau2006::cip_xys_06a(tt.day, tt.fraction);
                out[0][i - begin] = c.x;
                out[1][i - begin] = c.y;
                out[2][i - begin] = c.s;
            }
            return;
        case ModelGroup::era:
            for (std::size_t i = begin; i < end; ++i) {
                const TwoPartDate ut1 = two_part_date(days.at(i), TwoPartScale::ut1, input[i]);
                out[0][i - begin] = iau2006::earth_rotation_angle(ut1.day, ut1.fraction);
            }
            return;
        case ModelGroup::tio:
            for (std::size_t i = begin; i < end; ++i) {
                const TwoPartDate tt = two_part_date(days.at(i), TwoPartScale::tt, input[i]);
                out[0][i - begin] = iau2006::tio_locator(tt.day, tt.fraction);
            }
            return;
        // input is not read here, so it may be null.
        case ModelGroup::pole_offsets: {
            PoleOffsetDay offsets{tables};
            for (std::size_t i = begin; i < end; ++i) {
                const CelestialPoleOffsets o = offsets.at(days.at(i));
                out[0][i - begin] = o.dx;
                out[1][i - begin] = o.dy;
            }
            return;
        }
    }
}

void fill_model_pass(const CalendarColumns& fields, const ModelPass& pass, std::size_t begin,
                     std::size_t end, const TimeTables& tables) {
    // TT is formed only if something uses it; otherwise tai_minus_utc is not read and may stay
    // null.
    const bool tt = pass.tio_s != nullptr || pass.places != nullptr;
    const bool offsets = pass.dx != nullptr;
    UtcDayCursor days(fields);
    PoleOffsetDay rows{tables};
    for (std::size_t i = begin; i < end; ++i) {
        const UtcDay utc = days.at(i);
        if (tt) {
            const TwoPartDate t = two_part_date(utc, TwoPartScale::tt, pass.tai_minus_utc[i]);
            if (pass.tio_s != nullptr) pass.tio_s[i] = iau2006::tio_locator(t.day, t.fraction);
            if (pass.places != nullptr) pass.places->place(i, t);
        }
        if (pass.era != nullptr) {
            const TwoPartDate ut1 = two_part_date(utc, TwoPartScale::ut1, pass.ut1_minus_utc[i]);
            pass.era[i] = iau2006::earth_rotation_angle(ut1.day, ut1.fraction);
        }
        // Only dx is tested, so a non-null dx requires a non-null dy.
        if (offsets) {
            const CelestialPoleOffsets o = rows.at(utc);
            pass.dx[i] = o.dx;
            pass.dy[i] = o.dy;
        }
    }
}

}  // namespace epochra
