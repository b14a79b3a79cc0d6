#include "array/iso_columns.hpp"

#include <cstring>

#include "time/iso_text.hpp"

namespace epochra {

namespace {

constexpr std::int64_t NS_PER_SECOND = 1000000000;

// The characters of one text as unsigned code units: bytes, or UCS4.
struct ByteUnits {
    const unsigned char* at;
    std::uint32_t operator()(std::size_t k) const { return at[k]; }
};
struct Ucs4Units {
    const char* at;
    std::uint32_t operator()(std::size_t k) const {
        std::uint32_t c = 0;
        std::memcpy(&c, at + 4 * k, 4);
        return c;
    }
};

bool leap_year(std::int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool day_in_month(std::int32_t year, std::int32_t month, std::int32_t day) {
    static const std::int32_t DAYS[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day >= 1 && day <= (month == 2 && leap_year(year) ? 29 : DAYS[month]);
}

// Fraction digits 1 .. 9 scaled to nanoseconds.
constexpr std::int32_t SCALE_OF_DIGITS[10] = {0,     100000000, 10000000, 1000000, 100000,
                                              10000, 1000,      100,      10,      1};

// The text's own fields when text[0 .. limit) opens with the common shape
// YYYY-MM-DDThh:mm:ss[.f...][Z] (a space for the T allowed, 1 to 9 fraction
// digits) with every field in range and a second below 60: the length of
// that text, 0 for anything else.  The caller checks that nothing follows;
// every other text goes to the general reader, which reads or refuses it, so
// this accepts only texts that it accepts, with the same fields.
template <typename Units>
std::size_t read_common_shape(Units u, std::size_t limit, Fields& f) {
    if (limit < 19) return 0;
    std::uint32_t bad = 0;
    // Each position's digit; a character that is no digit gives a value above
    // 9 (unsigned), marked in `bad` rather than tested one by one.
    const auto digit = [&](std::size_t k) {
        const std::uint32_t v = u(k) - '0';
        bad |= v > 9 ? 1u : 0u;
        return static_cast<std::int32_t>(v);
    };
    const std::int32_t year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const std::int32_t month = digit(5) * 10 + digit(6);
    const std::int32_t day = digit(8) * 10 + digit(9);
    const std::int32_t hour = digit(11) * 10 + digit(12);
    const std::int32_t minute = digit(14) * 10 + digit(15);
    const std::int32_t second = digit(17) * 10 + digit(18);
    const std::uint32_t t = u(10);
    bad |= (u(4) ^ '-') | (u(7) ^ '-') | (u(13) ^ ':') | (u(16) ^ ':');
    bad |= t != 'T' && t != ' ' ? 1u : 0u;
    if (bad != 0) return 0;
    std::size_t at = 19;
    std::int32_t fraction = 0;
    if (at < limit && u(at) == '.') {
        const std::size_t first = ++at;
        while (at < limit && at - first < 9 && u(at) - '0' <= 9) {
            fraction = 10 * fraction + static_cast<std::int32_t>(u(at) - '0');
            ++at;
        }
        const std::size_t count = at - first;
        // No digit, or a tenth one: the general reader says why.
        if (count == 0 || (at < limit && u(at) - '0' <= 9)) return 0;
        fraction *= SCALE_OF_DIGITS[count];
    }
    if (at < limit && u(at) == 'Z') ++at;
    if (month < 1 || month > 12 || !day_in_month(year, month, day) || hour > 23 ||
        minute > 59 || second > 59) {
        return 0;
    }
    f = {year, month, day, hour, minute, second, fraction};
    return at;
}

// Whether bytes [from, to) of a fixed-width item are all NUL, eight at a time.
bool all_nul(const char* item, std::size_t from, std::size_t to) {
    std::uint64_t any = 0;
    for (; from + 8 <= to; from += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, item + from, 8);
        any |= word;
    }
    for (; from < to; ++from) any |= static_cast<unsigned char>(item[from]);
    return any == 0;
}

// The fields of the instant whose reading on `scale` is u (read from text
// with 86401 s on a UTC leap-second day), as every maker of instants stores a
// reading: a leap second held as the last nanosecond of its day.
IsoFailure fields_of_reading(const TimeTables& tables, TimeScale scale, const UtcReading& u,
                             Fields& f) {
    const ScaleReading r{nanoseconds_of(held_utc_day(u)), 0.0};
    UtcDay utc{};
    if (scale == TimeScale::utc) {
        utc = utc_day_of(r.count);
    } else {
        Nanoseconds tai = 0;
        if (!tai_of_reading(scale, r, tai)) return IsoFailure::too_far;
        utc = held_utc_day(utc_of_tai(tables, tai));
    }
    return fields_of(utc, f) ? IsoFailure::none : IsoFailure::year_outside;
}

// Length of a fixed-width item without its trailing NULs.
template <typename Units>
std::size_t trimmed_length(Units u, std::size_t units) {
    while (units > 0 && u(units - 1) == 0) --units;
    return units;
}

// The loop of one layout: common(k, f) reads text k when it has the common
// shape (as read_common_shape, and with nothing after it).
template <typename Common>
IsoOutcome read_texts(const IsoTexts& texts, std::size_t count, TimeScale scale,
                      const TimeTables& tables, CalendarColumns& out, std::size_t first,
                      Common common) {
    const bool utc = scale == TimeScale::utc;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t row = first + k;
        Fields f{};
        if (common(k, f)) {
            if (!utc) {
                // The text's fields are a reading on the scale: through TAI to UTC.
                const UtcReading reading{
                    mjd_of_date(f.year, f.month, f.day),
                    ((f.hour * 60 + f.minute) * 60 + std::int64_t{f.second}) * NS_PER_SECOND +
                        f.nanosecond};
                const IsoFailure failure = fields_of_reading(tables, scale, reading, f);
                if (failure != IsoFailure::none) return {failure, row, nullptr};
            }
            out.set(row, f);
            continue;
        }
        // Every other text: the general reader, on the text's bytes.
        char buffer[LONGEST_ISO_TEXT];
        const char* text = buffer;
        std::size_t length = 0;
        if (texts.layout == IsoTexts::Layout::spans) {
            text = texts.text[k];
            length = texts.length[k];
        } else {
            length = iso_item_bytes(texts, k, buffer);
        }
        UtcReading reading{};
        if (const char* why = parse_iso_text(tables, text, length, utc, reading)) {
            return {IsoFailure::text, row, why};
        }
        const IsoFailure failure = fields_of_reading(tables, scale, reading, f);
        if (failure != IsoFailure::none) return {failure, row, nullptr};
        out.set(row, f);
    }
    return {};
}

}  // namespace

std::size_t iso_item_bytes(const IsoTexts& texts, std::size_t k, char* buffer) {
    const char* item = texts.base + k * texts.itemsize;
    if (texts.layout == IsoTexts::Layout::bytes) {
        const ByteUnits u{reinterpret_cast<const unsigned char*>(item)};
        std::size_t n = trimmed_length(u, texts.itemsize);
        n = n < LONGEST_ISO_TEXT ? n : LONGEST_ISO_TEXT;
        std::memcpy(buffer, item, n);
        return n;
    }
    const Ucs4Units u{item};
    std::size_t n = trimmed_length(u, texts.itemsize / 4);
    n = n < LONGEST_ISO_TEXT ? n : LONGEST_ISO_TEXT;
    for (std::size_t j = 0; j < n; ++j) {
        const std::uint32_t c = u(j);
        buffer[j] = c < 128 ? static_cast<char>(c) : '\x80';
    }
    return n;
}

IsoOutcome read_iso_columns(const IsoTexts& texts, std::size_t count, TimeScale scale,
                            CalendarColumns& out, std::size_t first, const TimeTables& tables) {
    const std::size_t itemsize = texts.itemsize;
    switch (texts.layout) {
        case IsoTexts::Layout::bytes:
            return read_texts(texts, count, scale, tables, out, first,
                              [&](std::size_t k, Fields& f) {
                const char* item = texts.base + k * itemsize;
                const std::size_t n = read_common_shape(
                    ByteUnits{reinterpret_cast<const unsigned char*>(item)}, itemsize, f);
                return n != 0 && all_nul(item, n, itemsize);
            });
        case IsoTexts::Layout::ucs4:
            return read_texts(texts, count, scale, tables, out, first,
                              [&](std::size_t k, Fields& f) {
                const char* item = texts.base + k * itemsize;
                const std::size_t n = read_common_shape(Ucs4Units{item}, itemsize / 4, f);
                return n != 0 && all_nul(item, 4 * n, itemsize);
            });
        case IsoTexts::Layout::spans:
            break;
    }
    return read_texts(texts, count, scale, tables, out, first, [&](std::size_t k, Fields& f) {
        const std::size_t length = texts.length[k];
        const std::size_t n = read_common_shape(
            ByteUnits{reinterpret_cast<const unsigned char*>(texts.text[k])}, length, f);
        return n != 0 && n == length;
    });
}

}  // namespace epochra
