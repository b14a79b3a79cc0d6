#ifndef EPOCHRA_BINDINGS_NUMPY_TIME_TABLES_HPP
#define EPOCHRA_BINDINGS_NUMPY_TIME_TABLES_HPP

// The tables behind epochra_numpy.Tables: the core's shared tables
// (time/shared_tables.hpp), which time_tables.cpp registers, loads from IERS
// files through epochra_iers and pickles.

#include "time/shared_tables.hpp"

#endif  // EPOCHRA_BINDINGS_NUMPY_TIME_TABLES_HPP
