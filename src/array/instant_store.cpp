#include "array/instant_store.hpp"

#include "array/cip_interpolation.hpp"
#include "util/huge_pages.hpp"

namespace epochra {

const std::vector<double>& InstantStore::column(Quantity q, const BetweenChunks& between) {
    Column& c = columns_[static_cast<int>(q)];
    c.once.call([&] {
        QuantityColumns known{};
        for (int input : quantity_info(q).inputs) {
            if (input >= 0) known[input] = column(static_cast<Quantity>(input), between).data();
        }
        // Large columns on huge pages: a few page faults instead of thousands.
        std::vector<double> values;
        values.reserve(size());
        advise_huge_pages(values.data(), size() * sizeof(double));
        values.resize(size());
        in_chunks(size(), between, [&](std::size_t begin, std::size_t end) {
            fill_quantity(*fields_, q, known, begin, end, values.data() + begin, tables());
        });
        c.values = std::move(values);
    });
    return c.values;
}

const std::pair<UtcDay, UtcDay>& InstantStore::day_span() {
    span_once_.call([this] { span_ = utc_day_span(*fields_); });
    return span_;
}

const std::vector<double>& InstantStore::column(ModelQuantity q, const BetweenChunks& between) {
    const ModelGroup g = model_group_of(q);
    model_groups_[static_cast<std::size_t>(g)].call([&] {
        const int input = model_group_input(g);
        const double* known =
            input >= 0 ? column(static_cast<Quantity>(input), between).data() : nullptr;
        const ModelGroupMembers members = model_group_members(g);
        std::array<std::vector<double>, 3> values;
        double* out[3] = {};
        for (int k = 0; k < members.count; ++k) {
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
            const std::size_t to = static_cast<std::size_t>(members.member[k]);
            model_columns_[to] = std::move(values[static_cast<std::size_t>(k)]);
        }
    });
    return model_columns_[static_cast<std::size_t>(q)];
}

std::array<const double*, 3> InstantStore::interpolated_cip(const BetweenChunks& between) {
    interpolated_once_.call([&] {
        const double* tai = column(Quantity::tai_minus_utc, between).data();
        CipInterpolation interpolation(size());
        in_chunks(size(), between, [&](std::size_t begin, std::size_t end) {
            interpolation.place(*fields_, tai, begin, end);
        });
        const std::size_t nodes = interpolation.gather_nodes();
        if (!interpolation.pays()) return;
        in_chunks(nodes, between, [&](std::size_t begin, std::size_t end) {
            interpolation.evaluate_nodes(begin, end);
        });
        std::array<std::vector<double>, 3> values;
        for (std::vector<double>& v : values) {
            v.reserve(size());
            advise_huge_pages(v.data(), size() * sizeof(double));
            v.resize(size());
        }
        in_chunks(size(), between, [&](std::size_t begin, std::size_t end) {
            interpolation.interpolate(begin, end, values[0].data(), values[1].data(),
                                      values[2].data());
        });
        interpolated_ = std::move(values);
    });
    if (interpolated_[0].empty()) {
        return {column(ModelQuantity::cip_x, between).data(),
                column(ModelQuantity::cip_y, between).data(),
                column(ModelQuantity::cio_s, between).data()};
    }
    return {interpolated_[0].data(), interpolated_[1].data(), interpolated_[2].data()};
}

}  // namespace epochra
