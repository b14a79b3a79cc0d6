// Calendar columns from ISO 8601 text: the three layouts NumPy and Python keep
// text in give the same fields; the texts of the common shape, read at fixed
// positions, give what the general reader and the exact route through the
// scale's reading give; the first failure is named with its reason.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "array/iso_columns.hpp"
#include "time/iso_text.hpp"

namespace epochra {
namespace {

// One column of texts laid out as NumPy 'S', NumPy 'U' (UCS4) or spans.
struct Column {
    std::vector<char> fixed;
    std::vector<const char*> text;
    std::vector<std::size_t> length;
    // Points into the vectors above and into the strings given to the constructor. The strings
    // must outlive the column, and a copied Column would still point into the one it was copied
    // from.
    IsoTexts texts;

    Column(const std::vector<std::string>& strings, IsoTexts::Layout layout) {
        // At least 1, so that a column of empty texts still has a nonzero item size and storage to
        // point at.
        std::size_t width = 1;
        for (const std::string& s : strings) width = s.size() > width ? s.size() : width;
        const std::size_t unit = layout == IsoTexts::Layout::ucs4 ? 4 : 1;
        // Items are as wide as the longest text, and the shorter ones keep the NULs as padding.
        // For "ab" and "abcd" in UCS4 the width is 4, an item takes 16 bytes and the first ends in
        // two NUL characters.
        fixed.assign(strings.size() * width * unit, '\0');
        for (std::size_t i = 0; i < strings.size(); ++i) {
            for (std::size_t k = 0; k < strings[i].size(); ++k) {
                // By way of unsigned char, so that a byte of 128 or more does not become a huge
                // code through sign extension.
                const std::uint32_t c = static_cast<unsigned char>(strings[i][k]);
                char* at = &fixed[(i * width + k) * unit];
                if (unit == 4) {
                    std::memcpy(at, &c, 4);  // UCS4 in the machine's byte order, as NumPy keeps it
                } else {
                    *at = static_cast<char>(c);
                }
            }
            text.push_back(strings[i].data());
            length.push_back(strings[i].size());
        }
        // The pointers are taken only after the loop, because push_back may move the storage of
        // text and length.
        texts.layout = layout;
        texts.base = fixed.data();
        texts.itemsize = width * unit;
        texts.text = text.data();
        texts.length = length.data();
    }

    // The texts from text k on.
    IsoTexts from(std::size_t k) const {
        // Moves the start in both the fixed-width and the span form, so it works for whichever
        // layout is set. The base moves by whole items in bytes. The result still points into this
        // column.
        IsoTexts t = texts;
        t.base += k * texts.itemsize;
        t.text += k;
        t.length += k;
        return t;
    }
};

constexpr IsoTexts::Layout LAYOUTS[] = {IsoTexts::Layout::bytes, IsoTexts::Layout::ucs4,
                                        IsoTexts::Layout::spans};

// One vector per row lets a single comparison cover all seven fields, and a failure prints them
// together.
std::vector<std::int32_t> row(const CalendarColumns& c, std::size_t i) {
    return {c.year[i], c.month[i], c.day[i], c.hour[i], c.minute[i], c.second[i], c.nanosecond[i]};
}

// What the general reader and the exact route give for one text.
IsoFailure reference(const std::string& text, TimeScale scale, std::vector<std::int32_t>& fields,
                     std::string& reason) {
    // Second 60 is allowed only when the text is on UTC, the scale that has leap seconds. On
    // failure the parser returns the message, which is handed on as the reason, and the fields
    // stay untouched.
    UtcReading u{};
    if (const char* why = parse_iso_text(text.data(), text.size(), scale == TimeScale::utc, u)) {
        reason = why;
        return IsoFailure::text;
    }
    // A reading within a leap second is first brought to the day's last nanosecond, so the count
    // stays within its day.
    const ScaleReading r{nanoseconds_of(held_utc_day(u)), 0.0};
    UtcDay utc = utc_day_of(r.count);
    // UTC needs no offset. Other scales go through TAI, and the UTC day is held once more because
    // a TT or TDB instant can itself fall inside a leap second.
    if (scale != TimeScale::utc) {
        Nanoseconds tai = 0;
        if (!tai_of_reading(scale, r, tai)) return IsoFailure::too_far;
        utc = held_utc_day(utc_of_tai(tai));
    }
    Fields f{};
    // Checked last, on the UTC fields: a year that is valid in the text can leave the range once
    // the scale's offset is taken off.
    if (!fields_of(utc, f)) return IsoFailure::year_outside;
    fields = {f.year, f.month, f.day, f.hour, f.minute, f.second, f.nanosecond};
    return IsoFailure::none;
}

TEST(IsoColumns, ReadsEveryFormInEveryLayout) {
    struct Case { const char* text; std::vector<std::int32_t> fields; };
    const std::vector<Case> cases = {
        {"2026-12-16T12:34:56.123456789", {2026, 12, 16, 12, 34, 56, 123456789}},
        {"2026-12-16 12:34:56.5Z", {2026, 12, 16, 12, 34, 56, 500000000}},
        {"2026-12-16T12:34:56Z", {2026, 12, 16, 12, 34, 56, 0}},
        {"2024-02-29T23:59:59", {2024, 2, 29, 23, 59, 59, 0}},
        {"0000-01-01T00:00:00.000000001", {0, 1, 1, 0, 0, 0, 1}},
        {"9999-12-31T23:59:59.999999999", {9999, 12, 31, 23, 59, 59, 999999999}},
        {"2024-060", {2024, 2, 29, 0, 0, 0, 0}},
        {"2026-12-16", {2026, 12, 16, 0, 0, 0, 0}},
        // The leap second at the end of 2016 is held as the day's last nanosecond.
        {"2016-12-31T23:59:60.25", {2016, 12, 31, 23, 59, 59, 999999999}},
    };
    std::vector<std::string> strings;
    for (const Case& c : cases) strings.push_back(c.text);
    for (IsoTexts::Layout layout : LAYOUTS) {
        const Column column(strings, layout);
        CalendarColumns out;
        // The rows must exist before the call. The last argument of the reader is the row that the
        // first text goes to.
        out.resize(strings.size());
        const IsoOutcome outcome =
            read_iso_columns(column.texts, strings.size(), TimeScale::utc, out, 0);
        // Stops here on a failure, since the rows would then say nothing about the individual
        // forms.
        ASSERT_EQ(outcome.failure, IsoFailure::none) << outcome.index << " " << outcome.reason;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(row(out, i), cases[i].fields) << cases[i].text << " layout "
                                                    << static_cast<int>(layout);
        }
    }
}

TEST(IsoColumns, NamesTheFirstFailureAndWhy) {
    struct Case { std::vector<std::string> texts; TimeScale scale; IsoFailure failure;
                  std::size_t index; const char* reason; };
    // In the first case the third text, "x", is bad as well, so index 1 shows that the earliest
    // failure is the one named.
    const std::vector<Case> cases = {
        {{"2026-12-16T00:00:00", "2026-13-01T00:00:00", "x"}, TimeScale::utc, IsoFailure::text,
         1, "month out of range"},
        {{"2026-12-16T00:00:00.1234567890"}, TimeScale::utc, IsoFailure::text, 0,
         "more than 9 fraction digits"},
        {{"2026-12-16T00:00:00."}, TimeScale::utc, IsoFailure::text, 0,
         "expected digits after the decimal point"},
        {{"2026-12-16T24:00:00"}, TimeScale::utc, IsoFailure::text, 0, "hour out of range"},
        {{"2023-02-29T00:00:00"}, TimeScale::utc, IsoFailure::text, 0,
         "day out of range for the month"},
        {{"2016-12-31T23:59:60"}, TimeScale::tai, IsoFailure::text, 0,
         "second 60 on a day without a leap second"},
        {{"2026-12-16T00:00:00ZZ"}, TimeScale::utc, IsoFailure::text, 0,
         "unexpected text after the date and time"},
        // A NUL inside the text is no padding, even where only NULs follow it.
        {{"2026-12-16T00:00:00.5", std::string("2026-12-16T00:00:00\0\0Z", 22)}, TimeScale::utc,
         IsoFailure::text, 1, "unexpected text after the date and time"},
        // TT runs 32.184 s + TAI - UTC ahead: its first instants lie before year 0 in UTC.
        {{"0001-01-01T00:00:00", "0000-01-01T00:00:01.5"}, TimeScale::tt,
         IsoFailure::year_outside, 1, nullptr},
    };
    for (const Case& c : cases) {
        for (IsoTexts::Layout layout : LAYOUTS) {
            const Column column(c.texts, layout);
            CalendarColumns out;
            out.resize(c.texts.size());
            const IsoOutcome outcome =
                read_iso_columns(column.texts, c.texts.size(), c.scale, out, 0);
            EXPECT_EQ(outcome.failure, c.failure) << c.texts.back();
            EXPECT_EQ(outcome.index, c.index) << c.texts.back();
            // A null reason marks a case whose failure has no parser message, such as a year
            // outside the range; only the kind and index are compared then.
            if (c.reason != nullptr) {
                ASSERT_NE(outcome.reason, nullptr);
                EXPECT_STREQ(outcome.reason, c.reason);
            }
        }
    }
}

// Random texts near and in the common shape, every one read alone, on UTC
// and on scales with offsets, against the general reader's route.
TEST(IsoColumns, CommonShapeMatchesTheGeneralReader) {
    // The fixed seed gives the same texts in every run of one build, so a failure can be repeated.
    std::mt19937_64 rng(20261217);
    const auto pick = [&](int low, int high) {
        return static_cast<int>(std::uniform_int_distribution<int>(low, high)(rng));
    };
    std::vector<std::string> strings;
    for (int k = 0; k < 20000; ++k) {
        char text[64];
        // About one text in ten falls in the last minute of 2016, where second 60 is valid on UTC;
        // random dates would almost never hit it.
        const int leap = pick(0, 9) == 0;
        // The ranges reach one step past the valid ones: month 0 and 13, day 0 and 32, hour 24,
        // minute 60. The seconds run from 0 to 60, with 61 wrapping to 0.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d",
                      leap ? 2016 : pick(0, 9999), leap ? 12 : pick(0, 13),
                      leap ? 31 : pick(0, 32), pick(0, 4) == 0 ? ' ' : 'T',
                      leap ? 23 : pick(0, 24), leap ? 59 : pick(0, 60), pick(0, 61) % 61);
        std::string s = text;
        // -1 leaves out the point, 0 leaves a bare point with no digits, which is refused, and 10
        // is one digit more than the nine allowed.
        const int digits = pick(-1, 10);
        if (digits >= 0) s += '.';
        for (int d = 0; d < digits; ++d) s += static_cast<char>('0' + pick(0, 9));
        if (pick(0, 3) == 0) s += 'Z';
        // Overwrites one character anywhere in about one text in ten, separators and the final Z
        // included. The text has at least 19 characters, so the index is valid.
        if (pick(0, 9) == 0) s[static_cast<std::size_t>(pick(0, static_cast<int>(s.size()) - 1))] = 'x';
        strings.push_back(s);
    }
    for (TimeScale scale : {TimeScale::utc, TimeScale::tt, TimeScale::tdb}) {
        for (IsoTexts::Layout layout : LAYOUTS) {
            const Column column(strings, layout);
            CalendarColumns out;
            out.resize(strings.size());
            for (std::size_t i = 0; i < strings.size(); ++i) {
                // Read one at a time, because a call over the whole column would stop the
                // comparison at its first bad text. Text i goes to row i of out.
                const IsoOutcome outcome =
                    read_iso_columns(column.from(i), 1, scale, out, i);
                // Fresh for each text, as the reference fills them only on the outcome they belong
                // to.
                std::vector<std::int32_t> fields;
                std::string reason;
                const IsoFailure expected = reference(strings[i], scale, fields, reason);
                ASSERT_EQ(outcome.failure, expected) << strings[i];
                // Fields are compared only on success and the reason only for a text failure;
                // other failures need just the same kind.
                if (expected == IsoFailure::none) {
                    ASSERT_EQ(row(out, i), fields) << strings[i];
                } else if (expected == IsoFailure::text) {
                    ASSERT_EQ(std::string(outcome.reason), reason) << strings[i];
                }
            }
        }
    }
}

}  // namespace
}  // namespace epochra
