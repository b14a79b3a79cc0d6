// The C++ accessors of DateTimeArray.  Python builds its lists straight from
// the elements; C++ callers get vectors from these, which must hold the same
// values in element order.

#include "array/date_time_array.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using epochra::DateTime;
using epochra::DateTimeArray;

// Three dates out of chronological order, so an accessor that sorted or reversed its results would
// fail the element-by-element checks. TAI minus UTC also differs among them: 37 s in 2020, 29 s in
// 1995 and 36 s in the last ordinary second of 2016.
DateTimeArray sample() {
    return DateTimeArray(
        {DateTime(2020, 5, 6, 7, 8, 9), DateTime(1995, 1, 1), DateTime(2016, 12, 31, 23, 59, 59)});
}

// Pairs an array accessor with the data member it must gather. Both are pointers to members,
// applied with .* to whichever array or element a test has at hand; name only labels failures.
struct Scalar {
    const char* name;
    std::vector<double> (DateTimeArray::*accessor)() const;
    double DateTime::*member;
};

// Both the sample test and the empty-array test walk this table, so a new row is covered by each.
const Scalar SCALARS[] = {
    {"jd_utc", &DateTimeArray::jd_utc, &DateTime::jd_utc},
    {"jd_ut1", &DateTimeArray::jd_ut1, &DateTime::jd_ut1},
    {"jd_tai", &DateTimeArray::jd_tai, &DateTime::jd_tai},
    {"jd_tt", &DateTimeArray::jd_tt, &DateTime::jd_tt},
    {"mjd_utc", &DateTimeArray::mjd_utc, &DateTime::mjd_utc},
    {"mjd_ut1", &DateTimeArray::mjd_ut1, &DateTime::mjd_ut1},
    {"mjd_tai", &DateTimeArray::mjd_tai, &DateTime::mjd_tai},
    {"mjd_tt", &DateTimeArray::mjd_tt, &DateTime::mjd_tt},
    {"gast", &DateTimeArray::gast, &DateTime::gast},
    {"gmst", &DateTimeArray::gmst, &DateTime::gmst},
    {"py", &DateTimeArray::py, &DateTime::py},
    {"px", &DateTimeArray::px, &DateTime::px},
    {"tai_minus_utc", &DateTimeArray::tai_minus_utc, &DateTime::tai_minus_utc},
    {"ut1_minus_utc", &DateTimeArray::ut1_minus_utc, &DateTime::ut1_minus_utc},
};

TEST(DateTimeArray, ScalarAccessorsGatherTheirNamesakeMember) {
    const DateTimeArray array = sample();
    for (const Scalar& scalar : SCALARS) {
        const std::vector<double> values = (array.*scalar.accessor)();
        // Stops the test on a length mismatch, since the loop below indexes datetimes by the
        // length of values.
        ASSERT_EQ(values.size(), array.datetimes.size()) << scalar.name;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Exact equality, with no tolerance: the accessor has to hand over the stored double
            // unchanged.
            EXPECT_EQ(values[i], array.datetimes[i].*scalar.member) << scalar.name << " " << i;
        }
    }
}

// Like Scalar, but the element side is a const method returning a matrix, so the expected value
// comes from a call and not from a stored field.
struct Frame {
    const char* name;
    std::vector<Eigen::Matrix3d> (DateTimeArray::*accessor)() const;
    Eigen::Matrix3d (DateTime::*method)() const;
};

const Frame FRAMES[] = {
    {"itrf_to_j2000", &DateTimeArray::itrf_to_j2000, &DateTime::itrf_to_j2000},
    {"gtod_to_itrf", &DateTimeArray::gtod_to_itrf, &DateTime::gtod_to_itrf},
    {"teme_to_gtod", &DateTimeArray::teme_to_gtod, &DateTime::teme_to_gtod},
    {"tod_to_teme", &DateTimeArray::tod_to_teme, &DateTime::tod_to_teme},
    {"mod_to_tod", &DateTimeArray::mod_to_tod, &DateTime::mod_to_tod},
    {"j2000_to_mod", &DateTimeArray::j2000_to_mod, &DateTime::j2000_to_mod},
};

TEST(DateTimeArray, FrameAccessorsCallTheirNamesakeMethod) {
    const DateTimeArray array = sample();
    for (const Frame& frame : FRAMES) {
        const std::vector<Eigen::Matrix3d> matrices = (array.*frame.accessor)();
        ASSERT_EQ(matrices.size(), array.datetimes.size()) << frame.name;
        for (std::size_t i = 0; i < matrices.size(); ++i) {
            // The parentheses around .* are needed because a call binds tighter. Eigen's ==
            // compares every coefficient exactly.
            EXPECT_TRUE(matrices[i] == (array.datetimes[i].*frame.method)())
                << frame.name << " " << i;
        }
    }
}

TEST(DateTimeArray, EmptyArrayGivesEmptyResults) {
    // With no elements, each accessor must return an empty vector without reading a first element.
    const DateTimeArray empty({});
    for (const Scalar& scalar : SCALARS) EXPECT_TRUE((empty.*scalar.accessor)().empty());
    for (const Frame& frame : FRAMES) EXPECT_TRUE((empty.*frame.accessor)().empty());
}

}  // namespace
