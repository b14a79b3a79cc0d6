/*
 * Turns a sequence of instants into one vector per quantity or frame matrix, through two loops
 * that each take a pointer to a DateTime member. The named accessors only choose that member:
 * scalars are read from stored fields by get_double_attribute, matrices come from a const method
 * that get_matrix calls on each element. No result is kept, so a repeated call runs the whole loop
 * again. Entry i of a result belongs to datetimes[i], and an empty sequence gives an empty vector.
 */
#include "array/date_time_array.hpp"

#include <utility>

namespace epochra {

// The parameter hides the member of the same name: outside the parentheses the name means the
// member, inside them the parameter.
DateTimeArray::DateTimeArray(Elements datetimes) : datetimes(std::move(datetimes)) {}

// Reads the fields as they stand without calling setup(), so an element must already hold its
// derived values when it enters the array.
std::vector<double> DateTimeArray::get_double_attribute(double DateTime::*member) const {
    std::vector<double> values;
    values.reserve(datetimes.size());
    for (const DateTime& d : datetimes) values.push_back(d.*member);
    return values;
}

// The parentheses around d.*frame are needed, because a call binds tighter than the .* operator.
std::vector<Eigen::Matrix3d> DateTimeArray::get_matrix(Eigen::Matrix3d (DateTime::*frame)()
                                                           const) const {
    std::vector<Eigen::Matrix3d> matrices;
    matrices.reserve(datetimes.size());
    for (const DateTime& d : datetimes) matrices.push_back((d.*frame)());
    return matrices;
}

std::vector<double> DateTimeArray::jd_utc() const {
    return get_double_attribute(&DateTime::jd_utc);
}
std::vector<double> DateTimeArray::jd_ut1() const {
    return get_double_attribute(&DateTime::jd_ut1);
}
std::vector<double> DateTimeArray::jd_tai() const {
    return get_double_attribute(&DateTime::jd_tai);
}
std::vector<double> DateTimeArray::jd_tt() const { return get_double_attribute(&DateTime::jd_tt); }
std::vector<double> DateTimeArray::mjd_utc() const {
    return get_double_attribute(&DateTime::mjd_utc);
}
std::vector<double> DateTimeArray::mjd_ut1() const {
    return get_double_attribute(&DateTime::mjd_ut1);
}
std::vector<double> DateTimeArray::mjd_tai() const {
    return get_double_attribute(&DateTime::mjd_tai);
}
std::vector<double> DateTimeArray::mjd_tt() const {
    return get_double_attribute(&DateTime::mjd_tt);
}
std::vector<double> DateTimeArray::gast() const { return get_double_attribute(&DateTime::gast); }
std::vector<double> DateTimeArray::gmst() const { return get_double_attribute(&DateTime::gmst); }
std::vector<double> DateTimeArray::py() const { return get_double_attribute(&DateTime::py); }
std::vector<double> DateTimeArray::px() const { return get_double_attribute(&DateTime::px); }
std::vector<double> DateTimeArray::tai_minus_utc() const {
    return get_double_attribute(&DateTime::tai_minus_utc);
}
std::vector<double> DateTimeArray::ut1_minus_utc() const {
    return get_double_attribute(&DateTime::ut1_minus_utc);
}

std::vector<Eigen::Matrix3d> DateTimeArray::itrf_to_j2000() const {
    return get_matrix(&DateTime::itrf_to_j2000);
}
std::vector<Eigen::Matrix3d> DateTimeArray::gtod_to_itrf() const {
    return get_matrix(&DateTime::gtod_to_itrf);
}
std::vector<Eigen::Matrix3d> DateTimeArray::teme_to_gtod() const {
    return get_matrix(&DateTime::teme_to_gtod);
}
std::vector<Eigen::Matrix3d> DateTimeArray::tod_to_teme() const {
    return get_matrix(&DateTime::tod_to_teme);
}
std::vector<Eigen::Matrix3d> DateTimeArray::mod_to_tod() const {
    return get_matrix(&DateTime::mod_to_tod);
}
std::vector<Eigen::Matrix3d> DateTimeArray::j2000_to_mod() const {
    return get_matrix(&DateTime::j2000_to_mod);
}

}  // namespace epochra
