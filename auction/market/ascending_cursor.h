#pragma once

// Lookups in a list sorted by item id, for callers that ask in rising id order (a walk over
// another sorted list). Each lookup gallops forward from the previous hit, so a whole walk reads
// both lists front to back instead of binary-searching 100,000 rows from the top each time; the
// answers are those of a binary search. A lower id than the last one starts again from the top.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lw {

template <typename Item, typename IdOf>
class AscendingCursor {
public:
    AscendingCursor(const std::vector<Item>& items, IdOf id_of) : items_(items), id_of_(id_of) {}

    // The item of that id, or null.
    const Item* find(std::int64_t id) {
        if (id < last_id_) at_ = 0;
        last_id_ = id;
        const std::size_t n = items_.size();
        // Gallop: the first probe past the id bounds the search.
        std::size_t low = at_;
        std::size_t step = 1;
        std::size_t high = at_;
        while (high < n && id_of_(items_[high]) < id) {
            low = high + 1;
            high = at_ + step;
            step *= 2;
        }
        if (high > n) high = n;
        // Binary search in [low, high): the first item whose id is not below `id`.
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (id_of_(items_[mid]) < id) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        at_ = low;
        return low < n && id_of_(items_[low]) == id ? &items_[low] : nullptr;
    }

private:
    const std::vector<Item>& items_;
    IdOf id_of_;
    std::size_t at_ = 0;
    std::int64_t last_id_ = INT64_MIN;
};

}  // namespace lw
