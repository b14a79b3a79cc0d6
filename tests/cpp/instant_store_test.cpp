// The column store behind the array interface: each quantity column is
// computed once and shared, also between threads; a computation abandoned
// between two chunks is done again by the next reader; and the day span.

#include "array/instant_store.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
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

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(InstantStore, ComputesEachColumnOnceAndSharesItsInputs) {
    InstantStore store(minutes(MANY));
    Counter counter;
    // jd_tt is formed from jd_tai, which is formed from jd_utc and tai_minus_utc.
    const std::vector<double>& tt = store.column(Quantity::jd_tt, counter.hook());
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
    const std::vector<double>* seen[2] = {};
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

}  // namespace
