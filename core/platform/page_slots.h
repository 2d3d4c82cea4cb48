#pragma once

// One range of address space, reserved on first use and handed out in runs of 2 MiB slots, for
// the memory a reader fills at once: the text of a large file and the values read from it. On a
// virtual machine memory the process touches for the first time costs far more than the bytes
// written into it, so what one user gives back (text the reader has passed, blocks of values that
// are gone) is taken again by the next before any fresh memory, and only touched pages cost
// memory. The range also makes "is this one of ours" one comparison.

#include <cstddef>

#include "core/platform/address_space.h"

namespace lw {

class PageSlots {
public:
    static constexpr std::size_t slot_size = huge_page_size;

    // Null when the system refuses the address space: callers then use their own memory.
    static PageSlots* instance();
    // Whether `memory` lies in the range; cheap, and false before the range exists.
    static bool contains(const void* memory) noexcept;

    // `count` slots in a row, advised to be backed by huge pages; null when there is no such run
    // free. The bytes are whatever the last user left (or zero).
    char* take(std::size_t count);
    // The slots of [start, start + count * slot_size) are free again. `warm`: the caller is done
    // with bytes that are still in memory, and the next taker should have the pages as they are;
    // otherwise the system may take the pages back whenever it needs memory.
    void give_back(char* start, std::size_t count, bool warm) noexcept;
    // Warm slots nobody took go back as cold ones: for a reader that is done, so that text its
    // values did not need does not stay in memory.
    void cool_warm() noexcept;
    // The first slot of the run that `memory` (in the range) was taken with.
    char* run_start(const void* memory) const noexcept;
    // Slots now taken, for tests and measurements.
    std::size_t taken() const;

    PageSlots(const PageSlots&) = delete;
    PageSlots& operator=(const PageSlots&) = delete;

private:
    struct State;
    explicit PageSlots(char* base);
    char* base_;
    State* state_;
};

}  // namespace lw
