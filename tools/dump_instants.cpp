// Prints every value the core gives for many instants, as C99 hexadecimal
// floats, one line per instant (tools/instant_values.hpp has the order: the
// eighteen derived fields, then the six frame matrices row by row).
//
//   dump_instants            reads instants from standard input, seven
//                            calendar fields a line, and prints the fields as
//                            setup() left them, then the values;
//                            tools/compare_builds.py builds it against two
//                            source trees to compare them bit for bit.
//   dump_instants --pinned   prints the file of pinned values,
//                            tests/pinned/instants.txt: its own instants, each
//                            line the seven calendar fields, then the values.
//   dump_instants --pinned-modern
//                            prints tests/pinned/modern.txt: the same
//                            instants and the last hours of the shipped
//                            tables, each line the seven calendar fields,
//                            then the IAU 2006/2000A values
//                            (tools/modern_values.hpp has the order).

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "instant_values.hpp"
#include "modern_values.hpp"

namespace {

using Fields = epochra::tools::InstantFields;

// The values of the instant; with the calendar fields as setup() left them
// first, when `with_fields` (what tools/compare_builds.py compares).
void print_values(const Fields& f, bool with_fields = false) {
    const epochra::DateTime d(f.year, f.month, f.day, f.hour, f.minute, f.second, f.nanosecond);
    if (with_fields) {
        for (std::int32_t field :
             {d.year, d.month, d.day, d.hour, d.minute, d.second, d.nanosecond}) {
            std::printf("%a ", static_cast<double>(field));
        }
    }
    for (double v : epochra::tools::instant_values(d)) std::printf("%a ", v);
    std::printf("\n");
}

// The instants of the pinned file.  All lie in the shipped history of the
// tables (1992-05-01 to 2023-11-29, whose rows never change), so appending
// data moves none of them: random instants to the nanosecond, the first day
// of the daily table, and the hours around every leap second in it, with
// fields out of range that the record carries over (second 60, negative
// nanoseconds).  The raw draws of mt19937_64 are the same on every library.
std::vector<Fields> pinned_instants() {
    std::vector<Fields> rows;
    std::mt19937_64 random(21);
    const auto draw = [&](long low, long high) {
        return low + static_cast<long>(random() % static_cast<std::uint64_t>(high - low + 1));
    };
    for (int i = 0; i < 1500; ++i) {
        rows.push_back({draw(1992, 2023), draw(1, 12), draw(1, 28), draw(0, 23), draw(0, 59),
                        draw(0, 59), draw(0, 999999999)});
        if (rows.back().year == 1992 && rows.back().month < 5) rows.back().month += 4;
        if (rows.back().year == 2023 && rows.back().month > 10) rows.back().month = 10;
    }
    for (long second = 0; second < 7200; second += 97)
        rows.push_back({1992, 5, 1, 0, 0, second, 0});
    const long leap_days[][3] = {{1992, 7, 1}, {1993, 7, 1}, {1994, 7, 1}, {1996, 1, 1},
                                 {1997, 7, 1}, {1999, 1, 1}, {2006, 1, 1}, {2009, 1, 1},
                                 {2012, 7, 1}, {2015, 7, 1}, {2017, 1, 1}};
    for (const auto& day : leap_days) {
        for (long second = -3600; second < 3600; second += 193) {
            rows.push_back({day[0], day[1], day[2], 0, 0, second, 0});
        }
        for (long nanosecond : {-1000000000L, -1000L, -1L, 0L, 1L, 1000L}) {
            rows.push_back({day[0], day[1], day[2], 0, 0, 0, nanosecond});
        }
        // 23:59:60.5 of the day before, written as the leap second itself.
        const bool january = day[1] == 1;
        rows.push_back({january ? day[0] - 1 : day[0], january ? 12 : 6, january ? 31 : 30, 23, 59,
                        60, 500000000});
    }
    return rows;
}

// The instants of the modern file: those of the classical one, then the last
// day of the shipped history, whose pole offsets take the table's last rows.
std::vector<Fields> pinned_modern_instants() {
    std::vector<Fields> rows = pinned_instants();
    for (long second = 0; second < 86400; second += 3607)
        rows.push_back({2023, 11, 28, 0, 0, second, 0});
    rows.push_back({2023, 11, 28, 23, 59, 59, 999999999});
    return rows;
}

void print_fields(const Fields& f) {
    std::printf("%ld %ld %ld %ld %ld %ld %ld ", f.year, f.month, f.day, f.hour, f.minute, f.second,
                f.nanosecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--pinned") == 0) {
        std::printf(
            "# Pinned values of the core: one instant a line, its seven calendar fields (UTC),\n"
            "# then as hexadecimal floats jd_utc jd_ut1 jd_tai jd_tt mjd_utc mjd_ut1 mjd_tai\n"
            "# mjd_tt centuries_tt gmst gast delta_psi delta_epsilon mean_obliquity px py\n"
            "# tai_minus_utc ut1_minus_utc, and the matrices j2000_to_mod mod_to_tod\n"
            "# tod_to_teme teme_to_gtod gtod_to_itrf itrf_to_j2000, nine entries each, row\n"
            "# by row.  Written by tools/dump_instants --pinned; see tests/pinned/README.md.\n");
        for (const Fields& f : pinned_instants()) {
            print_fields(f);
            print_values(f);
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--pinned-modern") == 0) {
        std::printf(
            "# Pinned values of the IAU 2006/2000A chain: one instant a line, its seven calendar\n"
            "# fields (UTC), then as hexadecimal floats cip_x cip_y cio_s era tio_s dx dy (the\n"
            "# full series), cip_x cip_y cio_s interpolated between the half-day nodes, and\n"
            "# the GCRS -> ITRS matrices with the pole offsets, without them, and with them on\n"
            "# the interpolated X, Y, s, nine entries each, row by row.  Written by\n"
            "# tools/dump_instants --pinned-modern; see tests/pinned/README.md.\n");
        const std::vector<Fields> instants = pinned_modern_instants();
        const auto values = epochra::tools::modern_values(instants);
        for (std::size_t i = 0; i < instants.size(); ++i) {
            print_fields(instants[i]);
            for (double v : values[i]) std::printf("%a ", v);
            std::printf("\n");
        }
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr,
                     "usage: dump_instants [--pinned | --pinned-modern] (see "
                     "tools/dump_instants.cpp)\n");
        return 2;
    }
    Fields f;
    while (std::scanf("%ld %ld %ld %ld %ld %ld %ld", &f.year, &f.month, &f.day, &f.hour, &f.minute,
                      &f.second, &f.nanosecond) == 7) {
        print_values(f, /*with_fields=*/true);
    }
    return 0;
}
