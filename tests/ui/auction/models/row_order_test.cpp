/*
 * Checks how row numbers are put in display order, either by ranks worked out beforehand or by the
 * sort keys directly. Fixed cases pin the rules down by hand; random ones compare both routes with
 * a plain stable sort of the same keys. In both directions rows without a value come last and ties
 * keep the order in which they were given.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <random>
#include <vector>

#include "ui/auction/models/row_order.h"
#include "ui/auction/models/sort_keys.h"

namespace hubui::auc {
namespace {

// Rank 0 belongs to rows 2 and 6, rank 1 to row 4, rank 2 to rows 0 and 3. Descending gives 0, 3,
// 4, 2, 6 and then 1, 5, so it is not the ascending result reversed: ties and unvalued rows keep
// their places.
TEST(RowOrder, RanksOrderTheRowsWithTheUnvaluedLastAndEqualKeysAsGiven) {
    // Rows 0..6; -1 is a key without a value.
    const std::vector<int> ranks = {2, -1, 0, 2, 1, -1, 0};
    struct Case {
        std::vector<int> given;
        Qt::SortOrder order;
        std::vector<int> sorted;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6}, Qt::AscendingOrder, {2, 6, 4, 0, 3, 1, 5}},
        {{0, 1, 2, 3, 4, 5, 6}, Qt::DescendingOrder, {0, 3, 4, 2, 6, 1, 5}},
        // Equal keys keep the order they are given in, the unvalued ones too.
        {{6, 5, 4, 3, 2, 1, 0}, Qt::AscendingOrder, {6, 2, 4, 3, 0, 5, 1}},
        {{6, 5, 4, 3, 2, 1, 0}, Qt::DescendingOrder, {3, 0, 4, 6, 2, 5, 1}},
        // Only the rows given.
        {{5, 3, 1}, Qt::DescendingOrder, {3, 5, 1}},
        {{}, Qt::AscendingOrder, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order_by_ranks(ranks, c.given, c.order), c.sorted) << c.order << " of " << c.given.size();
    EXPECT_EQ(order_by_ranks({-1, -1}, {1, 0}, Qt::DescendingOrder), (std::vector<int>{1, 0}));
}

TEST(RowOrder, RanksAndKeysGiveThePlainStableSortOfTheKeys) {
    // The fixed seed repeats the same rounds on each run, so a failing round number can be looked
    // at again.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const std::size_t count = 1 + random() % 60;
        std::vector<QVariant> keys(count);
        // A round holds texts or numbers, not both, because rank_sort_keys gives no ranks for a
        // mixture.
        const bool texts = round % 2 == 0;
        for (QVariant& key : keys) {
            const unsigned pick = random() % 6;
            if (pick == 0) continue;  // no value
            key = texts ? QVariant(QString(QChar(u'a' + pick)) + (random() % 2 ? QStringLiteral("X") : QString()))
                        : QVariant(static_cast<double>(pick) - 2.5);
        }
        std::vector<int> given = snapshot_order(count);
        // Shuffling makes the given order differ from the row numbers, so a sort that broke ties
        // by row number would be caught.
        std::shuffle(given.begin(), given.end(), random);
        const std::optional<std::vector<int>> ranks = rank_sort_keys(keys);
        ASSERT_TRUE(ranks.has_value());
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // The plain sort: stable, by the keys, the unvalued last.
            std::vector<int> plain = given;
            std::stable_sort(plain.begin(), plain.end(), [&](int a, int b) {
                const QVariant& left = keys[static_cast<std::size_t>(a)];
                const QVariant& right = keys[static_cast<std::size_t>(b)];
                if (!left.isValid() || !right.isValid()) return left.isValid() && !right.isValid();
                const bool less = texts ? left.toString().compare(right.toString(), Qt::CaseInsensitive) < 0
                                        : left.toDouble() < right.toDouble();
                // Descending swaps the operands instead of negating less: the negation would be
                // true for equal keys, which std::stable_sort does not allow.
                const bool greater = texts ? right.toString().compare(left.toString(), Qt::CaseInsensitive) < 0
                                           : right.toDouble() < left.toDouble();
                return order == Qt::AscendingOrder ? less : greater;
            });
            EXPECT_EQ(order_by_ranks(*ranks, given, order), plain) << round;
            EXPECT_EQ(order_by_keys(keys, given, order), plain) << round;
        }
    }
}

TEST(RowOrder, TheSnapshotsOrderCountsUp) {
    EXPECT_EQ(snapshot_order(0), std::vector<int>{});
    EXPECT_EQ(snapshot_order(3), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace hubui::auc
