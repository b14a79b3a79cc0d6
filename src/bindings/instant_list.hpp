#ifndef EPOCHRA_BINDINGS_INSTANT_LIST_HPP
#define EPOCHRA_BINDINGS_INSTANT_LIST_HPP

// The items of a Python sequence of DateTime (a list, a tuple, a
// DateTimeArray, anything with the sequence protocol but str and bytes),
// copied into storage for a DateTimeArray.  The conversion is pybind11's own
// for a list argument, with one addition: every CHUNK_INSTANTS items
// (util/chunks.hpp) it lets pending signal handlers run, so Ctrl-C stops the
// conversion of a list of millions of instants (a second or more) and the
// copies made so far are freed.  The signature shows list[DateTime], as pybind11's does.

#include <cstddef>
#include <utility>

#include <pybind11/pybind11.h>

#include "array/date_time_array.hpp"
#include "bindings/constructed_values.hpp"
#include "bindings/interrupts.hpp"
#include "time/date_time.hpp"

namespace epochra::bindings {

struct InstantList {
    DateTimeArray::Elements elements;
};

}  // namespace epochra::bindings

namespace pybind11::detail {

template <>
struct type_caster<epochra::bindings::InstantList> {
    using Item = make_caster<epochra::DateTime>;
    PYBIND11_TYPE_CASTER(epochra::bindings::InstantList,
                         const_name("list[") + Item::name + const_name("]"));

    bool load(handle source, bool convert) {
        if (!isinstance<sequence>(source) || isinstance<bytes>(source) || isinstance<str>(source)) {
            return false;
        }
        const auto items = reinterpret_borrow<sequence>(source);
        const std::size_t count = items.size();
        value.elements.clear();
        value.elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (i % epochra::CHUNK_INSTANTS == 0 && i != 0) {
                epochra::bindings::raise_if_interrupted();
            }
            // The item is held until it is copied: a sequence such as a
            // DateTimeArray makes a new object for each index.
            const object entry = items[i];
            Item item;
            if (!item.load(entry, convert)) return false;
            value.elements.push_back(cast_op<epochra::DateTime&&>(std::move(item)));
        }
        return true;
    }
};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_INSTANT_LIST_HPP
