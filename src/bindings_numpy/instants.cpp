/*
 * Computes a quantity's column on first use, after the columns it is derived from, and keeps it
 * for later readers.
 */
#include "bindings_numpy/instants.hpp"

#include "util/huge_pages.hpp"

namespace epochra::numpy_bindings {

const std::vector<double>& Instants::column(Quantity q, const BetweenChunks& between) {
    Column& c = columns_[static_cast<int>(q)];
    std::call_once(c.once, [&] {
        QuantityColumns known{};
        for (int input : quantity_inputs(q)) {
            if (input >= 0) known[input] = column(static_cast<Quantity>(input), between).data();
        }
        // Large columns on huge pages: a few page faults instead of thousands.
        std::vector<double> values;
        values.reserve(size());
        advise_huge_pages(values.data(), size() * sizeof(double));
        // The advice must come before this resize, whose zero-filling is the first write to the
        // reserved pages.
        values.resize(size());
        in_chunks(size(), between, [&](std::size_t begin, std::size_t end) {
            fill_quantity(*fields_, q, known, begin, end, values.data() + begin);
        });
        // Stored only once complete: an exception thrown earlier leaves the once_flag unset, so
        // the next call starts afresh.
        c.values = std::move(values);
    });
    return c.values;
}

}  // namespace epochra::numpy_bindings
