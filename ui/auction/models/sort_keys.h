#pragma once

// How the auction tables order two rows by their sort keys, and the same order worked out once for
// a whole column. A market table holds up to 100,000 rows: a comparison sort asks for some 1.7
// million comparisons, so reading and comparing the keys at every comparison is far too slow.
// Ranked once, a column's rows are put in order in one pass (row_order.h), and a proxy that sorts
// compares two integers.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace hubui::auc {

// A key that is not valid (a cell showing the dash) sorts after every valid one in either order:
// Qt sorts descending by asking with the two sides swapped, so the answer depends on the order.
// Two texts compare without regard to case; anything else compares as numbers.
bool sort_key_less(const QVariant& left, const QVariant& right, Qt::SortOrder order);

// sort_key_less for two ranks, -1 standing for a key that is not valid.
inline bool rank_less(int left, int right, Qt::SortOrder order) {
    if (left < 0 || right < 0) {
        if (left < 0 && right < 0) return false;
        return order == Qt::AscendingOrder ? left >= 0 : left < 0;
    }
    return left < right;
}

// Room a ranking works in, kept by the caller so that ranking a column again touches no memory
// the process has not touched before (which costs far more than the work on this machine's kind).
struct RankScratch {
    struct Number {
        std::uint64_t key;
        int row;
    };
    struct Text {
        std::uint64_t high;
        std::uint64_t low;
        int row;
    };
    std::vector<Number> numbers;
    std::vector<Text> texts;
    std::vector<QString> folded;
};

// Sets `ranks` to the rank of each key in ascending order, equal keys sharing one, so that
// sort_key_less of two keys is rank_less of their ranks; a key that is not valid gets -1. False,
// with `ranks` unspecified, when the keys cannot be ranked: texts mixed with numbers, or a number
// that is not a number (neither has an order to rank by).
bool rank_sort_keys(const std::vector<QVariant>& keys, std::vector<int>& ranks, RankScratch& scratch);
// The same with room of its own.
std::optional<std::vector<int>> rank_sort_keys(const std::vector<QVariant>& keys);

}  // namespace hubui::auc
