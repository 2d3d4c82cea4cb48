#pragma once

// The in-game suite orders zones with Lua 5.1's table.sort, which is not stable: zones that compare
// equal end in an order fixed by that routine's exact exchanges. This is the same routine (median
// of three, the same scans and exchanges), so the zone lists read as the game shows them. A stable
// or library sort would give another order for equal keys.

#include <cstddef>
#include <utility>
#include <vector>

namespace hub {

namespace lua_sort_detail {

// a[1..n] as Lua addresses the list.
template <typename T, typename Less>
void range_sort(std::vector<T>& list, Less& less, std::ptrdiff_t l, std::ptrdiff_t u) {
    auto at = [&list](std::ptrdiff_t k) -> T& { return list[static_cast<std::size_t>(k - 1)]; };
    auto swap = [&at](std::ptrdiff_t x, std::ptrdiff_t y) { std::swap(at(x), at(y)); };
    while (l < u) {
        if (less(at(u), at(l))) swap(l, u);
        if (u - l == 1) break;
        std::ptrdiff_t i = (l + u) / 2;
        if (less(at(i), at(l))) {
            swap(i, l);
        } else if (less(at(u), at(i))) {
            swap(i, u);
        }
        if (u - l == 2) break;
        T pivot = at(i);
        swap(i, u - 1);
        i = l;
        std::ptrdiff_t j = u - 1;
        for (;;) {
            // Where Lua raises "invalid order function for sorting", the scans stop at the range's ends.
            while (++i < u && less(at(i), pivot)) {
            }
            while (--j > l && less(pivot, at(j))) {
            }
            if (j < i) break;
            swap(i, j);
        }
        swap(u - 1, i);
        if (i - l < u - i) {
            range_sort(list, less, l, i - 1);
            l = i + 1;
        } else {
            range_sort(list, less, i + 1, u);
            u = i - 1;
        }
    }
}

}  // namespace lua_sort_detail

// less(x, y): x goes before y.
template <typename T, typename Less>
void prof_lua_sort(std::vector<T>& list, Less less) {
    lua_sort_detail::range_sort(list, less, 1, static_cast<std::ptrdiff_t>(list.size()));
}

}  // namespace hub
