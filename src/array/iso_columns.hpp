#ifndef EPOCHRA_ARRAY_ISO_COLUMNS_HPP
#define EPOCHRA_ARRAY_ISO_COLUMNS_HPP

// Calendar columns read from a column of ISO 8601 texts (time/iso_text.hpp
// says which texts are read).  Each text is a reading on a time scale; the
// instant it denotes is stored as UTC calendar fields, a reading inside a
// leap second (23:59:60.x UTC) as the last nanosecond of its day.
//
// The texts come as NumPy keeps them, fixed-width items padded with NULs
// (one byte a character, or four: UCS4), or as spans of bytes (the UTF-8 of
// Python str).  The common shape YYYY-MM-DDThh:mm:ss[.f...][Z] on UTC is
// read at fixed positions straight into the fields, which are the text's own;
// every other text, and every other scale, takes the general reader and the
// exact route through the scale's reading, with the same result.

#include <cstddef>
#include <cstdint>

#include "array/instant_columns.hpp"
#include "time/scale_readings.hpp"

namespace epochra {

// The longest ISO text read is about 30 characters; a longer fixed-width item
// is cut to this many, which the reader then refuses as it refuses any
// trailing text.
inline constexpr std::size_t LONGEST_ISO_TEXT = 64;

// A column of texts, one of three layouts; texts are counted from 0.
struct IsoTexts {
    enum class Layout { bytes, ucs4, spans };
    Layout layout = Layout::bytes;
    // bytes, ucs4: text k at base + k * itemsize, trailing NULs not part of it.
    const char* base = nullptr;
    std::size_t itemsize = 0;
    // spans: text k is text[k] .. text[k] + length[k].
    const char* const* text = nullptr;
    const std::size_t* length = nullptr;
};

// Why a text gave no instant.
enum class IsoFailure {
    none,
    text,          // not a text read (the reason says why)
    too_far,       // its scale's offset cannot be formed
    year_outside,  // the instant's UTC year lies outside 0 .. 2147483647
};

// The first failure of a range of texts.
struct IsoOutcome {
    IsoFailure failure = IsoFailure::none;
    std::size_t index = 0;         // the row of the text that failed
    const char* reason = nullptr;  // for IsoFailure::text, e.g. "month out of range"
};

// Reads texts 0 .. count - 1 on `scale` into rows first .. first + count - 1
// of `out` (sized by the caller).  Stops at the first text that fails and
// says which row and why; the rows before it are stored.
// TAI - UTC, and the days on which 23:59:60 may be read, come from `tables`.
IsoOutcome read_iso_columns(const IsoTexts& texts, std::size_t count, TimeScale scale,
                            CalendarColumns& out, std::size_t first,
                            const TimeTables& tables = compiled_time_tables());

// The bytes of fixed-width text k, up to LONGEST_ISO_TEXT of them, into
// `buffer`; its length.  A UCS4 character beyond ASCII becomes the byte 0x80,
// which the reader refuses as it refuses UTF-8 beyond ASCII.
std::size_t iso_item_bytes(const IsoTexts& texts, std::size_t k, char* buffer);

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_ISO_COLUMNS_HPP
