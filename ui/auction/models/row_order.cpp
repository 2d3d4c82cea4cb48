#include "ui/auction/models/row_order.h"

#include <algorithm>
#include <numeric>

#include "ui/auction/models/sort_keys.h"

namespace hubui::auc {

std::vector<int> order_by_ranks(const std::vector<int>& ranks, const std::vector<int>& rows, Qt::SortOrder order) {
    int top = -1;
    for (const int row : rows)
        top = std::max(top, ranks[static_cast<std::size_t>(row)]);
    // One bucket per rank, in the order they are listed, and the keys without a value last.
    const auto bucket = [&](int row) {
        const int rank = ranks[static_cast<std::size_t>(row)];
        if (rank < 0) return static_cast<std::size_t>(top + 1);
        return static_cast<std::size_t>(order == Qt::AscendingOrder ? rank : top - rank);
    };
    std::vector<std::size_t> starts(static_cast<std::size_t>(top + 3), 0);
    for (const int row : rows)
        ++starts[bucket(row) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<int> sorted(rows.size());
    for (const int row : rows)
        sorted[starts[bucket(row)]++] = row;
    return sorted;
}

std::vector<int> order_by_keys(const std::vector<QVariant>& keys, std::vector<int> rows, Qt::SortOrder order) {
    // A descending sort asks with the two sides swapped, as a sort proxy does; sort_key_less keeps
    // the keys without a value last either way.
    std::stable_sort(rows.begin(), rows.end(), [&](int left, int right) {
        const QVariant& a = keys[static_cast<std::size_t>(left)];
        const QVariant& b = keys[static_cast<std::size_t>(right)];
        return order == Qt::AscendingOrder ? sort_key_less(a, b, order) : sort_key_less(b, a, order);
    });
    return rows;
}

std::vector<int> snapshot_order(std::size_t count) {
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

}  // namespace hubui::auc
