#pragma once

// The order in which a sorted market table lists its rows, worked out from the ranks of the sorted
// column's keys (sort_keys.h) in one pass over the rows instead of by comparing pairs: a house of
// 100,000 items is put in order in about a millisecond, where a comparison sort through a proxy
// took tens. Rows without a value come after all others, whichever way the table is sorted, and
// rows whose keys are equal keep the order they are given in, as the tables' sort always did.

#include <QVariant>

#include <vector>

namespace hubui::auc {

// `rows` (indexes into `ranks`, in their present order) sorted by rank, ascending or descending;
// a rank of -1 stands for a key that is not valid.
std::vector<int> order_by_ranks(const std::vector<int>& ranks, const std::vector<int>& rows, Qt::SortOrder order);
// The same by comparing the keys themselves (sort_key_less), for keys that cannot be ranked.
std::vector<int> order_by_keys(const std::vector<QVariant>& keys, std::vector<int> rows, Qt::SortOrder order);

// 0, 1, ..., count - 1: the rows in the order the snapshot gives them.
std::vector<int> snapshot_order(std::size_t count);

}  // namespace hubui::auc
