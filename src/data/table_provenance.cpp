// Generated from data/provenance.csv (4 rows).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.

#include "data/table_provenance.hpp"

namespace epochra {

const TableProvenance TABLE_PROVENANCE = {
    "finals2000A.all; Leap_Second.dat",  // source_file
    "astropy-iers-data",  // source_package
    "0.2026.12.14.0.39.43",  // source_package_version
    "2026-12-16",  // updated
};

}  // namespace epochra
