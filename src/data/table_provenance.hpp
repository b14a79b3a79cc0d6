// Generated from data/provenance.csv (4 rows).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.

#ifndef EPOCHRA_DATA_TABLE_PROVENANCE_HPP
#define EPOCHRA_DATA_TABLE_PROVENANCE_HPP

namespace epochra {

// Where data/eop_daily.csv, data/celestial_pole_offsets.csv and
// data/leap_seconds.csv were last brought up to date from by
// tools/update_tables.py.
struct TableProvenance {
    const char* source_file;             // the IERS file name(s) read
    const char* source_package;          // the package that held them, or ""
    const char* source_package_version;  // its version, or ""
    const char* updated;                 // ISO date, UTC, of that update
};

extern const TableProvenance TABLE_PROVENANCE;

}  // namespace epochra

#endif  // EPOCHRA_DATA_TABLE_PROVENANCE_HPP
