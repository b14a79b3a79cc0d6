#ifndef EPOCHRA_ARRAY_DATE_TIME_ARRAY_HPP
#define EPOCHRA_ARRAY_DATE_TIME_ARRAY_HPP

#include <vector>

#include <Eigen/Core>

#include "time/date_time.hpp"
#include "util/kept_blocks.hpp"

namespace epochra {

// An ordered, fixed sequence of instants that answers one quantity or one
// frame matrix for all of them per call, in element order.  The elements are
// the array's own values; nothing changes after construction.
struct DateTimeArray {
    // Large vectors of instants reuse the storage of the one released last
    // (util/kept_blocks.hpp).
    using Elements = std::vector<DateTime, BlockAllocator<DateTime>>;

    Elements datetimes;

    // Takes the vector by value and moves it in: a caller that hands over a
    // temporary pays for no second copy of the elements.
    explicit DateTimeArray(Elements datetimes);

    // The member of every element, copied unchanged, in one allocation.
    std::vector<double> get_double_attribute(double DateTime::*member) const;

    std::vector<double> jd_utc() const;
    std::vector<double> jd_ut1() const;
    std::vector<double> jd_tai() const;
    std::vector<double> jd_tt() const;
    std::vector<double> mjd_utc() const;
    std::vector<double> mjd_ut1() const;
    std::vector<double> mjd_tai() const;
    std::vector<double> mjd_tt() const;
    std::vector<double> gast() const;
    std::vector<double> gmst() const;
    std::vector<double> py() const;
    std::vector<double> px() const;
    std::vector<double> tai_minus_utc() const;
    std::vector<double> ut1_minus_utc() const;

    // The frame matrix of every element, computed afresh.
    std::vector<Eigen::Matrix3d> itrf_to_j2000() const;
    std::vector<Eigen::Matrix3d> gtod_to_itrf() const;
    std::vector<Eigen::Matrix3d> teme_to_gtod() const;
    std::vector<Eigen::Matrix3d> tod_to_teme() const;
    std::vector<Eigen::Matrix3d> mod_to_tod() const;
    std::vector<Eigen::Matrix3d> j2000_to_mod() const;

private:
    std::vector<Eigen::Matrix3d> get_matrix(Eigen::Matrix3d (DateTime::*frame)() const) const;
};

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_DATE_TIME_ARRAY_HPP
