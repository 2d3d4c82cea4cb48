/*
 * Checks that whole-number ranks can stand in for sort keys. Each list of keys is ranked once,
 * then every pair is compared by rank and by sort_key_less, which serves as the reference, so the
 * tests need no written-out order. The lists gather awkward numbers, texts and long shared
 * beginnings; a last table covers lists that get no ranks and lists with nothing to rank.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>
#include <vector>

#include "ui/auction/models/sort_keys.h"

namespace hubui::auc {
namespace {

QVariant text(const char* utf8) { return QVariant(QString::fromUtf8(utf8)); }

// Every pair of keys must compare by their ranks as by the keys themselves, in both orders.
void expect_ranks_order_as_keys(const std::vector<QVariant>& keys, const char* what) {
    // A missing result has to stop the helper here, since everything below reads through the
    // optional. ASSERT leaves just this function; the calling test goes on with its next list.
    const std::optional<std::vector<int>> ranks = rank_sort_keys(keys);
    ASSERT_TRUE(ranks.has_value()) << what;
    ASSERT_EQ(ranks->size(), keys.size()) << what;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A negative rank marks a key without a value and no other, so even the smallest real key
        // has rank 0 or more.
        EXPECT_EQ((*ranks)[i] < 0, !keys[i].isValid()) << what << " at " << i;
        // The inner loop starts at 0 again, so each pair is met both ways round and each key also
        // meets itself. Equal keys therefore have to answer "not less" in both directions, which
        // they do only if their ranks are equal.
        for (std::size_t j = 0; j < keys.size(); ++j) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                ASSERT_EQ(rank_less((*ranks)[i], (*ranks)[j], order), sort_key_less(keys[i], keys[j], order))
                    << what << ": " << keys[i].toString().toStdString() << " / " << keys[j].toString().toStdString()
                    << (order == Qt::AscendingOrder ? " ascending" : " descending");
            }
        }
    }
}

TEST(SortKeys, RanksOrderAsTheKeysCompare) {
    const double infinity = std::numeric_limits<double>::infinity();
    // Integers stand among doubles, 5 occurs twice, and -0.0 and 0.0 compare equal though their
    // bits differ, so ranking by bit pattern would split them.
    const std::vector<QVariant> numbers = {QVariant(qint64{5}), QVariant(),           QVariant(-0.0),
                                           QVariant(0.0),       QVariant(qint64{-3}), QVariant(1e300),
                                           QVariant(-infinity), QVariant(qint64{5}),  QVariant(2.5),
                                           QVariant(),          QVariant(-2.5),       QVariant(infinity)};
    expect_ranks_order_as_keys(numbers, "numbers");

    // The empty text is a real key, unlike the QVariant() after it. Other entries differ just in
    // case, or begin with one another, as "linen" does with "linen cloth". The two that start with
    // \U00010400 and \U00010428 need two UTF-16 units for their first letter.
    const std::vector<QVariant> texts = {text("linen cloth"),
                                         text("Linen Cloth"),
                                         text(""),
                                         QVariant(),
                                         text("linen"),
                                         text("linen cloth of the bear"),
                                         text("linen cloth of the eagle"),
                                         text("éclat"),
                                         text("Éclat"),
                                         text("zeal"),
                                         text("straße"),
                                         text("STRASSE"),
                                         text("σίσυφος"),
                                         text("ΣΊΣΥΦΟΣ"),
                                         text("\U00010400x"),
                                         text("\U00010428x"),
                                         text("item 25"),
                                         text("item 3"),
                                         text("ǅemal"),
                                         text("ǆemal"),
                                         text("a\u00A0b"),
                                         text("a b")};
    expect_ranks_order_as_keys(texts, "texts");

    // Enough texts sharing long beginnings, and runs of one name, to be ranked seven units at a
    // time over several levels.
    const char* const stems[] = {"greater potion of the ",
                                 "Greater Potion of the ",
                                 "greater potion of",
                                 "greater potion of the bear",
                                 "greater potion of the bear and more",
                                 "g"};
    // Some joins meet: "greater potion of the " with "bear" is the same text as the longer stem
    // with an empty tail. Together with the three copies this gives many equal keys next to near
    // misses.
    const char* const tails[] = {"", "bear", "Bear", "eagle", "éclat", "bear and more than seven", "z", "aa"};
    std::vector<QVariant> shared;
    for (int copy = 0; copy < 3; ++copy) {
        for (const char* stem : stems) {
            for (const char* tail : tails)
                shared.push_back(QVariant(QString::fromUtf8(stem) + QString::fromUtf8(tail)));
        }
        shared.push_back(QVariant());
    }
    for (int i = 0; i < 20; ++i)
        shared.push_back(text("same name in a long run"));
    expect_ranks_order_as_keys(shared, "shared beginnings");
}

TEST(SortKeys, KeysWithoutAnOrderAreNotRanked) {
    struct Case {
        const char* what;
        std::vector<QVariant> keys;
        bool ranked;
    };
    const Case cases[] = {
        {"texts with numbers", {text("a"), QVariant(1.0)}, false},
        {"a number that is not a number", {QVariant(1.0), QVariant(std::nan(""))}, false},
        {"no key at all", {QVariant(), QVariant()}, true},
        {"no rows", {}, true},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<int>> ranks = rank_sort_keys(c.keys);
        EXPECT_EQ(ranks.has_value(), c.ranked) << c.what;
        if (ranks) {
            // The cases that do get ranks hold no valid key, so the expected list is -1 for each
            // row, and an empty list for no rows.
            EXPECT_EQ(*ranks, std::vector<int>(c.keys.size(), -1)) << c.what;
        }
    }
}

}  // namespace
}  // namespace hubui::auc
