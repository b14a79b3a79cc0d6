#include "time/shared_tables.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <mutex>
#include <utility>

#include "data/table_provenance.hpp"

namespace epochra {

namespace {

// Bounds of a sound leap-second row: a Julian Date within the years of the
// calendar fields, TAI - UTC within an hour.
constexpr double LARGEST_LEAP_JD = 1e9;
constexpr double LARGEST_TAI_MINUS_UTC = 3600.0;

}  // namespace

bool LoadedTables::columns_sound(int observed_rows) const {
    const std::size_t rows = mjd.size();
    bool sound = rows > 0 && !leap_jds.empty() && tai_minus_utc.size() == leap_jds.size();
    for (const auto* column : {&x, &y, &ut1_minus_utc, &dx, &dy}) {
        sound = sound && column->size() == rows;
    }
    for (std::size_t i = 0; sound && i < rows; ++i) {
        sound = mjd[i] == mjd[0] + static_cast<double>(i);
    }
    for (std::size_t i = 1; sound && i < leap_jds.size(); ++i) {
        sound = leap_jds[i - 1] < leap_jds[i];
    }
    // The scale readings add TAI - UTC as whole nanoseconds and step from day
    // to day across a leap second: whole seconds far below a day, each from
    // 00:00 UTC of a date of the calendar's range.
    for (std::size_t i = 0; sound && i < leap_jds.size(); ++i) {
        const double jd = leap_jds[i], seconds = tai_minus_utc[i];
        sound = std::fabs(jd) < LARGEST_LEAP_JD && std::floor(jd) + 0.5 == jd &&
                std::fabs(seconds) < LARGEST_TAI_MINUS_UTC && std::floor(seconds) == seconds;
    }
    return sound && observed_rows >= 0 && static_cast<std::size_t>(observed_rows) <= rows &&
           rows <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

void LoadedTables::point_view_at_columns(int observed_rows) {
    view = TimeTables{leap_jds.data(),
                      tai_minus_utc.data(),
                      static_cast<int>(leap_jds.size()),
                      mjd.data(),
                      x.data(),
                      y.data(),
                      ut1_minus_utc.data(),
                      dx.data(),
                      dy.data(),
                      static_cast<int>(mjd.size()),
                      observed_rows};
}

std::shared_ptr<LoadedTables> compiled_tables_copy() {
    auto tables = std::make_shared<LoadedTables>();
    tables->view = compiled_time_tables();
    tables->compiled = true;
    tables->source_file = TABLE_PROVENANCE.source_file;
    tables->source_package = TABLE_PROVENANCE.source_package;
    tables->source_package_version = TABLE_PROVENANCE.source_package_version;
    tables->updated = TABLE_PROVENANCE.updated;
    return tables;
}

const SharedTables& compiled_tables() {
    static const SharedTables compiled = compiled_tables_copy();
    return compiled;
}

namespace {

std::mutex default_mutex;
SharedTables default_in_use;  // null: the compiled tables

}  // namespace

SharedTables default_tables() {
    std::lock_guard<std::mutex> lock(default_mutex);
    return default_in_use ? default_in_use : compiled_tables();
}

void set_default_tables(SharedTables tables) {
    std::lock_guard<std::mutex> lock(default_mutex);
    default_in_use = std::move(tables);
}

}  // namespace epochra
