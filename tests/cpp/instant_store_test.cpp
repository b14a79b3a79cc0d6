// The column store behind the array interface: each quantity column is
// computed once and shared, also between threads; a computation abandoned
// between two chunks is done again by the next reader; and the day span.

#include "array/instant_store.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using epochra::BetweenChunks;
using epochra::CalendarColumns;
using epochra::CHUNK_INSTANTS;
using epochra::InstantStore;
using epochra::Quantity;

// n instants a minute and a few nanoseconds apart from 2016-12-31 00:00 UTC,
// across the leap second at the end of that day, in three chunks of the loops.
std::shared_ptr<const CalendarColumns> minutes(std::size_t n) {
    auto columns = std::make_shared<CalendarColumns>();
    columns->resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        columns->set_normalised(i, 2016, 12, 31, 0, static_cast<std::int32_t>(i),
                                0, static_cast<std::int32_t>(i % 1000));
    }
    return columns;
}

constexpr std::size_t MANY = 2 * CHUNK_INSTANTS + 3;  // three chunks

// A `between` that counts its calls: every computation of a column over three
// chunks calls it twice, a column already computed never.
struct Counter {
    std::atomic<int> calls{0};
    BetweenChunks hook() {
        return [this] { ++calls; };
    }
};

template <typename Column>
bool same_bits(const Column& a, const Column& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(InstantStore, ComputesEachColumnOnceAndSharesItsInputs) {
    InstantStore store(minutes(MANY));
    Counter counter;
    // jd_tt is formed from jd_tai, which is formed from jd_utc and tai_minus_utc.
    const epochra::QuantityValues& tt = store.column(Quantity::jd_tt, counter.hook());
    const int first_reading = counter.calls.load();
    EXPECT_GT(first_reading, 0);
    EXPECT_EQ(&store.column(Quantity::jd_tt, counter.hook()), &tt);
    EXPECT_EQ(store.column(Quantity::tai_minus_utc, counter.hook()).size(), MANY);
    EXPECT_EQ(counter.calls.load(), first_reading);  // nothing computed again

    // A store made from the same fields alone gives the same bits.
    InstantStore fresh(store.shared_fields());
    EXPECT_TRUE(same_bits(fresh.column(Quantity::jd_tt, {}), tt));
}

TEST(InstantStore, TwoThreadsReadingOneColumnComputeItOnce) {
    InstantStore store(minutes(MANY));
    Counter counter;
    const epochra::QuantityValues* seen[2] = {};
    std::thread a([&] { seen[0] = &store.column(Quantity::gast, counter.hook()); });
    std::thread b([&] { seen[1] = &store.column(Quantity::gast, counter.hook()); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    InstantStore alone(store.shared_fields());
    Counter once;
    EXPECT_TRUE(same_bits(alone.column(Quantity::gast, once.hook()), *seen[0]));
    EXPECT_EQ(counter.calls.load(), once.calls.load());
}

TEST(InstantStore, AnInterruptedColumnIsComputedAgainByTheNextReader) {
    InstantStore store(minutes(MANY));
    const BetweenChunks interrupt = [] { throw std::runtime_error("interrupted"); };
    EXPECT_THROW(store.column(Quantity::gmst, interrupt), std::runtime_error);
    EXPECT_THROW(store.column(epochra::ModelQuantity::cip_x, interrupt), std::runtime_error);
    InstantStore uninterrupted(store.shared_fields());
    EXPECT_TRUE(same_bits(store.column(Quantity::gmst, {}),
                          uninterrupted.column(Quantity::gmst, {})));
    EXPECT_TRUE(same_bits(store.column(epochra::ModelQuantity::cip_x, {}),
                          uninterrupted.column(epochra::ModelQuantity::cip_x, {})));
}

TEST(InstantStore, ColumnsComputedTogetherHoldTheBitsOfSetup) {
    // Over three chunks and many blocks, across the leap second: every
    // quantity at once, and sets of a few with their inputs, each value
    // against what DateTime's constructor gives for the same fields.
    const std::shared_ptr<const CalendarColumns> fields = minutes(MANY);
    using Q = Quantity;
    using epochra::DateTime;
    const std::vector<std::pair<Q, double DateTime::*>> members = {
        {Q::jd_utc, &DateTime::jd_utc},   {Q::jd_ut1, &DateTime::jd_ut1},
        {Q::jd_tai, &DateTime::jd_tai},   {Q::jd_tt, &DateTime::jd_tt},
        {Q::mjd_utc, &DateTime::mjd_utc}, {Q::mjd_ut1, &DateTime::mjd_ut1},
        {Q::mjd_tai, &DateTime::mjd_tai}, {Q::mjd_tt, &DateTime::mjd_tt},
        {Q::gmst, &DateTime::gmst},       {Q::gast, &DateTime::gast},
        {Q::px, &DateTime::px},           {Q::py, &DateTime::py},
        {Q::tai_minus_utc, &DateTime::tai_minus_utc},
        {Q::ut1_minus_utc, &DateTime::ut1_minus_utc},
    };
    const std::vector<std::vector<Q>> sets = {
        {Q::jd_utc, Q::jd_ut1, Q::jd_tai, Q::jd_tt, Q::mjd_utc, Q::mjd_ut1, Q::mjd_tai,
         Q::mjd_tt, Q::gmst, Q::gast, Q::px, Q::py, Q::tai_minus_utc, Q::ut1_minus_utc},
        {Q::gmst, Q::py},
        {Q::tai_minus_utc, Q::mjd_tt},
        {Q::gast},
    };
    for (const std::vector<Q>& set : sets) {
        InstantStore store(fields);
        epochra::QuantitySet wanted;
        for (Q q : set) wanted = wanted.with(q);
        store.compute(wanted, {});
        for (std::size_t i = 0; i < MANY; i += (i > 1400 && i < 1460) ? 1 : 97) {
            const DateTime d(fields->year[i], fields->month[i], fields->day[i], fields->hour[i],
                             fields->minute[i], fields->second[i], fields->nanosecond[i]);
            for (const auto& [q, member] : members) {
                if (!epochra::with_inputs(wanted).has(q)) continue;
                const double value = store.column(q, {})[i];
                EXPECT_EQ(std::memcmp(&value, &(d.*member), sizeof value), 0)
                    << epochra::quantity_name(q) << " of instant " << i;
            }
        }
    }
}

TEST(InstantStore, DaySpanIsTheEarliestAndLatestInstant) {
    auto columns = std::make_shared<CalendarColumns>();
    columns->resize(4);
    columns->set_normalised(0, 2017, 1, 1, 0, 0, 0, 0);
    columns->set_normalised(1, 2016, 12, 30, 23, 59, 60, 2);  // carried into the next day
    columns->set_normalised(2, 2016, 12, 31, 0, 0, 0, 1);
    columns->set_normalised(3, 2016, 12, 31, 23, 59, 59, 999999999);
    InstantStore store(columns);
    const auto& [first, last] = store.day_span();
    EXPECT_EQ(first.mjd, 57753);
    EXPECT_EQ(first.nanosecond_of_day, 1);
    EXPECT_EQ(last.mjd, 57754);
    EXPECT_EQ(last.nanosecond_of_day, 0);
}

TEST(InstantStore, ModelGroupsOnTheInterpolationPassHoldTheirOwnBits) {
    // Instants over 1991 .. 2028 in no order, the table's ends and leap
    // seconds among them, some with a leap second's 60 or a negative
    // nanosecond carried: the Earth rotation angle, s' and the pole offsets
    // computed on the pass that places the instants among the nodes are those
    // each group computes alone.
    const std::size_t n = MANY;
    auto columns = std::make_shared<CalendarColumns>();
    columns->resize(n);
    std::uint64_t state = 12345;
    const auto next = [&state](std::uint64_t range) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int32_t>((state >> 33) % range);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t second = i % 97 == 0 ? 60 : next(60);
        const std::int32_t nanosecond = i % 89 == 0 ? -5 : next(1000000000);
        columns->set_normalised(i, 1991 + next(38), 1 + next(12), 1 + next(28), next(24),
                                next(60), second, nanosecond);
    }
    InstantStore together(columns);
    std::array<bool, epochra::MODEL_GROUP_COUNT> along{};
    along.fill(true);
    const std::array<const double*, 3> cip = together.interpolated_cip({}, along);
    ASSERT_NE(cip[0], nullptr);
    InstantStore alone(columns);
    using epochra::ModelQuantity;
    for (ModelQuantity q : {ModelQuantity::era, ModelQuantity::tio_s, ModelQuantity::dx,
                            ModelQuantity::dy}) {
        EXPECT_TRUE(same_bits(together.column(q, {}), alone.column(q, {})))
            << epochra::model_quantity_name(q);
    }
    // And the interpolated X, Y and s as a store that places them alone.
    const std::array<const double*, 3> own = alone.interpolated_cip({});
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(std::memcmp(cip[static_cast<std::size_t>(k)], own[static_cast<std::size_t>(k)],
                              n * sizeof(double)),
                  0);
    }
}

}  // namespace
