#include "array/model_columns.hpp"

#include "frames/iau2006/cip_coordinates.hpp"
#include "frames/iau2006/earth_rotation_angle.hpp"
#include "frames/iau2006/terrestrial_intermediate.hpp"
#include "time/celestial_pole_offsets.hpp"
#include "time/two_part_dates.hpp"

namespace epochra {

const char* model_quantity_name(ModelQuantity q) {
    static const char* const names[MODEL_QUANTITY_COUNT] = {"cip_x", "cip_y", "cio_s", "era",
                                                            "tio_s", "dx",    "dy"};
    return names[static_cast<int>(q)];
}

ModelGroup model_group_of(ModelQuantity q) {
    switch (q) {
        case ModelQuantity::cip_x:
        case ModelQuantity::cip_y:
        case ModelQuantity::cio_s: return ModelGroup::cip;
        case ModelQuantity::era: return ModelGroup::era;
        case ModelQuantity::tio_s: return ModelGroup::tio;
        case ModelQuantity::dx:
        case ModelQuantity::dy: break;
    }
    return ModelGroup::pole_offsets;
}

ModelGroupMembers model_group_members(ModelGroup g) {
    using M = ModelQuantity;
    switch (g) {
        case ModelGroup::cip: return {3, {M::cip_x, M::cip_y, M::cio_s}};
        case ModelGroup::era: return {1, {M::era, M::era, M::era}};
        case ModelGroup::tio: return {1, {M::tio_s, M::tio_s, M::tio_s}};
        case ModelGroup::pole_offsets: break;
    }
    return {2, {M::dx, M::dy, M::dy}};
}

int model_group_input(ModelGroup g) {
    switch (g) {
        case ModelGroup::cip:
        case ModelGroup::tio: return static_cast<int>(Quantity::tai_minus_utc);
        case ModelGroup::era: return static_cast<int>(Quantity::ut1_minus_utc);
        case ModelGroup::pole_offsets: break;
    }
    return -1;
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
