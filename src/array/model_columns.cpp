#include "array/model_columns.hpp"

#include "frames/iau2006/cip_coordinates.hpp"
#include "frames/iau2006/earth_rotation_angle.hpp"
#include "frames/iau2006/terrestrial_intermediate.hpp"
#include "time/celestial_pole_offsets.hpp"
#include "time/two_part_dates.hpp"

namespace epochra {

ModelGroupMembers model_group_members(ModelGroup g) {
    ModelGroupMembers members{0, {}};
    for (const ModelQuantityInfo& q : MODEL_QUANTITIES) {
        if (q.group == g) members.member[members.count++] = q.quantity;
    }
    return members;
}

void fill_model_group(const CalendarColumns& fields, ModelGroup g, const double* input,
                      std::size_t begin, std::size_t end, double* const* out,
                      const TimeTables& tables) {
    for (std::size_t i = begin; i < end; ++i) {
        const std::size_t k = i - begin;
        const UtcDay utc = fields.utc_day_at(i);
        switch (g) {
            case ModelGroup::cip: {
                const TwoPartDate tt = two_part_date(utc, TwoPartScale::tt, input[i]);
                const iau2006::CipCoordinates c = iau2006::cip_xys_06a(tt.day, tt.fraction);
                out[0][k] = c.x;
                out[1][k] = c.y;
                out[2][k] = c.s;
                break;
            }
            case ModelGroup::era: {
                const TwoPartDate ut1 = two_part_date(utc, TwoPartScale::ut1, input[i]);
                out[0][k] = iau2006::earth_rotation_angle(ut1.day, ut1.fraction);
                break;
            }
            case ModelGroup::tio: {
                const TwoPartDate tt = two_part_date(utc, TwoPartScale::tt, input[i]);
                out[0][k] = iau2006::tio_locator(tt.day, tt.fraction);
                break;
            }
            case ModelGroup::pole_offsets: {
                // The fraction of the UTC day from its integer nanoseconds.
                const CelestialPoleOffsets o = celestial_pole_offsets(
                    tables, utc.mjd, static_cast<double>(utc.nanosecond_of_day) / 86400e9);
                out[0][k] = o.dx;
                out[1][k] = o.dy;
                break;
            }
        }
    }
}

}  // namespace epochra
