/*
 * Computes an instant store's columns on demand and publishes each result once, so later readers
 * get the same memory without recomputing. A read of a quantity goes through `compute`, which
 * widens the request, locks what is missing, fills local buffers chunk by chunk and then moves
 * them into the store. Model columns are filled a group at a time under a Once, and may first read
 * a quantity column as input. The interpolated CIP values build on both: one pass over the
 * instants can also fill other model groups, and the model's own columns serve where interpolation
 * does not pay.
 */
#include "array/instant_store.hpp"

#include "array/cip_interpolation.hpp"
#include "util/huge_pages.hpp"

namespace epochra {

// The acquire load pairs with the release store at the end of `compute`: a thread that sees `done`
// also sees the values moved in before it, without taking the mutex.
QuantitySet InstantStore::not_done(QuantitySet wanted) const {
    QuantitySet missing;
    for (int k = 0; k < QUANTITY_COUNT; ++k) {
        const Quantity q = static_cast<Quantity>(k);
        if (wanted.has(q) && !columns_[static_cast<std::size_t>(k)].done.load(std::memory_order_acquire)) {
            missing = missing.with(q);
        }
    }
    return missing;
}

const QuantityValues& InstantStore::column(Quantity q, const BetweenChunks& between) {
    // Once this returns the column is done, and a done column is not written again, so the
    // reference can be read without a lock.
    compute(q, between);
    return columns_[static_cast<std::size_t>(q)].values;
}

namespace {

// The quantities of `wanted`, those they are formed from, and, with any of
// UT1 - UTC, x and y, the other two: the three come from one row of the daily
// table, found once for all of them, and a reader of one (a frame matrix, a
// scale's reading) mostly reads the others too.
QuantitySet computed_with(QuantitySet wanted) {
    wanted = with_inputs(wanted);
    if (wanted.has(Quantity::ut1_minus_utc) || wanted.has(Quantity::px) ||
        wanted.has(Quantity::py)) {
        wanted = wanted.with(Quantity::ut1_minus_utc).with(Quantity::px).with(Quantity::py);
    }
    // Inputs are added a second time because the widening above may have brought in quantities
    // whose own inputs were not in the set yet.
    return with_inputs(wanted);
}

}  // namespace

void InstantStore::compute(QuantitySet wanted, const BetweenChunks& between) {
    // This first look takes no lock, so a read of finished columns costs only the atomic loads.
    QuantitySet missing = not_done(computed_with(wanted));
    if (missing.empty()) return;
    // Locked in the order of the enum; a column done meanwhile by another
    // thread is then left as it is.
    std::array<std::unique_lock<std::mutex>, QUANTITY_COUNT> locks;
    for (int k = 0; k < QUANTITY_COUNT; ++k) {
        if (missing.has(static_cast<Quantity>(k))) {
            locks[static_cast<std::size_t>(k)] =
                std::unique_lock<std::mutex>(columns_[static_cast<std::size_t>(k)].mutex);
        }
    }
    // Another thread may have finished some of these while this one waited for the locks, so the
    // set is taken again. Columns dropped here keep their lock until return, but are read as
    // inputs rather than refilled.
    missing = not_done(missing);
    if (missing.empty()) return;

    // The inputs not computed here are done: each was done before, or is
    // locked here and was done meanwhile.
    QuantityColumns known{};
    // The results stay local until every chunk is filled. If `between` throws, these buffers are
    // dropped, the locks are released and the store's columns are untouched.
    std::array<QuantityValues, QUANTITY_COUNT> values;
    std::array<double*, QUANTITY_COUNT> out{};
    for (int k = 0; k < QUANTITY_COUNT; ++k) {
        const std::size_t at = static_cast<std::size_t>(k);
        if (missing.has(static_cast<Quantity>(k))) {
            // Unset, on huge pages where large (util/kept_blocks.hpp).
            values[at].resize(size());
            out[at] = values[at].data();
        } else if (columns_[at].done.load(std::memory_order_acquire)) {
            known[at] = columns_[at].values.data();
        }
    }
    in_chunks(size(), between, [&](std::size_t begin, std::size_t end) {
        std::array<double*, QUANTITY_COUNT> chunk{};
        for (std::size_t k = 0; k < chunk.size(); ++k) {
            // A null entry marks a quantity that is not to be computed, so the offset is added
            // only to real buffers.
            if (out[k] != nullptr) chunk[k] = out[k] + begin;
        }
        fill_quantities(*fields_, missing, known, begin, end, chunk, tables());
    });
    for (int k = 0; k < QUANTITY_COUNT; ++k) {
        const std::size_t at = static_cast<std::size_t>(k);
        if (!missing.has(static_cast<Quantity>(k))) continue;
        // The values must be in place before `done` is set: a reader on the lock-free path may use
        // them as soon as it sees the flag.
        columns_[at].values = std::move(values[at]);
        columns_[at].done.store(true, std::memory_order_release);
    }
}

const std::pair<UtcDay, UtcDay>& InstantStore::day_span() {
    span_once_.call([this] { span_ = utc_day_span(*fields_); });
    return span_;
}

const std::vector<double>& InstantStore::column(ModelQuantity q, const BetweenChunks& between) {
    const ModelGroup g = model_group_of(q);
    // The quantity column is read while this group's Once is held. The order is always group
    // first, then quantity locks, since `compute` enters no Once itself; keeping it so prevents
    // two threads from waiting on each other.
    model_groups_[static_cast<std::size_t>(g)].call([&] {
        // A negative input means the group needs no quantity column, and `known` stays null.
        const int input = model_group_input(g);
        const double* known =
            input >= 0 ? column(static_cast<Quantity>(input), between).data() : nullptr;
        const ModelGroupMembers members = model_group_members(g);
        std::array<std::vector<double>, 3> values;
        double* out[3] = {};
        for (int k = 0; k < members.count; ++k) {
            // Memory is reserved first so that the huge-page advice comes before `resize` writes
            // to it; once pages have been touched the advice would come too late for them.
            values[static_cast<std::size_t>(k)].reserve(size());
            advise_huge_pages(values[static_cast<std::size_t>(k)].data(), size() * sizeof(double));
            values[static_cast<std::size_t>(k)].resize(size());
            out[k] = values[static_cast<std::size_t>(k)].data();
        }
        in_chunks(size(), between, [&](std::size_t begin, std::size_t end) {
            double* at[3] = {};
            for (int k = 0; k < members.count; ++k) at[k] = out[k] + begin;
            fill_model_group(*fields_, g, known, begin, end, at, tables());
        });
        for (int k = 0; k < members.count; ++k) {
            // `members.member[k]` gives the place in `model_columns_` of the group's k-th output,
            // so filling one member's group stores its companions as well.
            const std::size_t to = static_cast<std::size_t>(members.member[k]);
            model_columns_[to] = std::move(values[static_cast<std::size_t>(k)]);
        }
    });
    return model_columns_[static_cast<std::size_t>(q)];
}

std::array<const double*, 3> InstantStore::interpolated_cip(const BetweenChunks& between) {
    return interpolated_cip(between, std::array<bool, MODEL_GROUP_COUNT>{});
}

namespace {

// A model column of n values, unset, on huge pages where large.
std::vector<double> model_values(std::size_t n) {
    std::vector<double> v;
    v.reserve(n);
    advise_huge_pages(v.data(), n * sizeof(double));
    v.resize(n);
    return v;
}

}  // namespace

std::array<const double*, 3> InstantStore::interpolated_cip(
    const BetweenChunks& between, const std::array<bool, MODEL_GROUP_COUNT>& along) {
    // This runs to completion once per store, so a later call with other groups in `along`
    // computes none of them here; they are filled when `column` first reads them.
    interpolated_once_.call([&] {
        const double* tai = column(Quantity::tai_minus_utc, between).data();
        // The groups to compute on the way: wanted, and not done already.
        const auto with = [&](ModelGroup g) {
            const std::size_t at = static_cast<std::size_t>(g);
            // The cip group is left out because its values come from the nodes below, or from its
            // own columns in the fallback.
            return g != ModelGroup::cip && along[at] && !model_groups_[at].done();
        };
        const bool era = with(ModelGroup::era);
        const bool tio = with(ModelGroup::tio);
        const bool offsets = with(ModelGroup::pole_offsets);
        std::vector<double> era_values, tio_values, dx_values, dy_values;
        CipInterpolation interpolation(size());
        ModelPass pass;
        pass.tai_minus_utc = tai;
        pass.places = &interpolation;
        if (era) {
            pass.ut1_minus_utc = column(Quantity::ut1_minus_utc, between).data();
            era_values = model_values(size());
            pass.era = era_values.data();
        }
        if (tio) {
            tio_values = model_values(size());
            pass.tio_s = tio_values.data();
        }
        if (offsets) {
            dx_values = model_values(size());
            dy_values = model_values(size());
            pass.dx = dx_values.data();
            pass.dy = dy_values.data();
        }
        in_chunks(size(), between, [&](std::size_t begin, std::size_t end) {
            fill_model_pass(*fields_, pass, begin, end, tables());
        });
        // Each group done, unless another thread did it meanwhile (with the
        // same values).
        const auto hand_over = [&](ModelGroup g, ModelQuantity q, std::vector<double>& values) {
            model_groups_[static_cast<std::size_t>(g)].call(
                [&] { model_columns_[static_cast<std::size_t>(q)] = std::move(values); });
        };
        if (era) hand_over(ModelGroup::era, ModelQuantity::era, era_values);
        if (tio) hand_over(ModelGroup::tio, ModelQuantity::tio_s, tio_values);
        if (offsets) {
            // dx and dy belong to one group, whose Once runs a single time, so both must be moved
            // in the same call; with two calls the second would be skipped and dy left empty.
            model_groups_[static_cast<std::size_t>(ModelGroup::pole_offsets)].call([&] {
                model_columns_[static_cast<std::size_t>(ModelQuantity::dx)] = std::move(dx_values);
                model_columns_[static_cast<std::size_t>(ModelQuantity::dy)] = std::move(dy_values);
            });
        }
        // The groups are handed over before this point, so they are kept even if interpolation
        // does not pay or a later chunk is abandoned; a retry then finds them done and skips them.
        const std::size_t nodes = interpolation.gather_nodes();
        if (!interpolation.pays()) return;
        in_chunks(nodes, between, [&](std::size_t begin, std::size_t end) {
            interpolation.evaluate_nodes(begin, end);
        });
        std::array<std::vector<double>, 3> values;
        for (std::vector<double>& v : values) v = model_values(size());
        in_chunks(size(), between, [&](std::size_t begin, std::size_t end) {
            interpolation.interpolate(begin, end, values[0].data(), values[1].data(),
                                      values[2].data());
        });
        // Stored only when all three are complete, because an empty `interpolated_` is what tells
        // the code below to fall back.
        interpolated_ = std::move(values);
    });
    // Also taken for a store of no instants, whose interpolated vectors have no elements. The
    // model columns are read outside the Once above and computed under their own.
    if (interpolated_[0].empty()) {
        return {column(ModelQuantity::cip_x, between).data(),
                column(ModelQuantity::cip_y, between).data(),
                column(ModelQuantity::cio_s, between).data()};
    }
    return {interpolated_[0].data(), interpolated_[1].data(), interpolated_[2].data()};
}

}  // namespace epochra
