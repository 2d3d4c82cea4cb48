/*
 * Puts long runs of questions to one cursor over a sorted list and checks each answer, so nothing
 * it carries from one find to the next may change a result. The first test compares it with
 * find_catalog_item, the second uses fixed ids.
 */
#include "auction/market/ascending_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "prices/documents/catalog.h"
#include "tests/auction/market/summary_fixture.h"

namespace lw {
namespace {

std::int64_t id_of(const V2CatalogItem& item) { return item.id; }

// The cursor answers exactly as the catalogue's binary search, whatever the order of the questions.
TEST(AscendingCursor, AnswersAsABinarySearch) {
    std::mt19937 random(7);
    for (const std::size_t size : {0u, 1u, 2u, 3u, 17u, 1000u}) {
        V2Catalog catalog;
        std::int64_t id = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Steps of 1 to 5 keep the ids strictly rising and leave gaps, so absent ids are asked
            // for too.
            id += 1 + static_cast<std::int64_t>(random() % 5);
            catalog.items.push_back(test::catalog_item(id, "", ""));
        }
        const std::int64_t top = id + 3;
        // Rising questions (the walk of the market rows), then random ones with steps back.
        std::vector<std::int64_t> questions;
        for (std::int64_t q = -1; q <= top; ++q)
            questions.push_back(q);
        for (int i = 0; i < 2000; ++i)
            questions.push_back(static_cast<std::int64_t>(random() % static_cast<unsigned>(top + 2)) - 1);
        AscendingCursor cursor(catalog.items, &id_of);
        for (const std::int64_t q : questions)
            ASSERT_EQ(cursor.find(q), find_catalog_item(catalog, q)) << size << " " << q;
    }
}

TEST(AscendingCursor, LongJumpsAndRepeats) {
    std::vector<V2CatalogItem> items;
    // The ids are the even numbers from 2 to 200,000, so 3 falls in a gap and 200,002 lies past
    // the end.
    for (std::int64_t i = 1; i <= 100'000; ++i)
        items.push_back(test::catalog_item(2 * i, "", ""));
    AscendingCursor cursor(items, &id_of);
    EXPECT_EQ(cursor.find(2)->id, 2);
    EXPECT_EQ(cursor.find(2)->id, 2);
    EXPECT_EQ(cursor.find(3), nullptr);
    EXPECT_EQ(cursor.find(199'998)->id, 199'998);
    EXPECT_EQ(cursor.find(200'000)->id, 200'000);
    EXPECT_EQ(cursor.find(200'002), nullptr);
    // This steps back to the front after a miss past the end.
    EXPECT_EQ(cursor.find(4)->id, 4);
    EXPECT_EQ(cursor.find(100'000)->id, 100'000);
}

}  // namespace
}  // namespace lw
