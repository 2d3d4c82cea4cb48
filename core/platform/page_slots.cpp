#include "core/platform/page_slots.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/platform/address_space.h"

namespace lw {
namespace {

// Far more than every file the readers accept and their values, held at once.
constexpr std::size_t range_size = std::size_t{16} << 30;
constexpr std::size_t slot_count = range_size / PageSlots::slot_size;
static_assert(slot_count < UINT32_MAX);

std::atomic<char*> range_base{nullptr};

}  // namespace

// Taking and giving back is rare (once per 2 MiB), so one lock and a linear search are enough.
struct PageSlots::State {
    mutable std::mutex mutex;
    std::vector<bool> taken = std::vector<bool>(slot_count, false);
    std::unique_ptr<std::atomic<std::uint32_t>[]> run_of = std::make_unique<std::atomic<std::uint32_t>[]>(slot_count);
    std::size_t taken_count = 0;
    std::size_t lowest_free = 0;
    // Slots given back warm, the last one on top; some may have been taken by a run since. A slot
    // is on the stack at most once, so it never outgrows the room reserved here.
    std::vector<std::uint32_t> warm;
    std::vector<bool> on_warm = std::vector<bool>(slot_count, false);

    State() { warm.reserve(slot_count); }

    void mark_taken(std::size_t first, std::size_t count) {
        for (std::size_t k = first; k < first + count; ++k) {
            taken[k] = true;
            run_of[k].store(static_cast<std::uint32_t>(first), std::memory_order_relaxed);
        }
        taken_count += count;
        while (lowest_free < slot_count && taken[lowest_free])
            ++lowest_free;
    }
};

PageSlots::PageSlots(char* base) : base_(base), state_(new State) {}

PageSlots* PageSlots::instance() {
    // Made once and never destroyed: values in the range may outlive every other static object.
    static PageSlots* const slots = []() -> PageSlots* {
        char* base = map_huge_aligned(range_size, /*reserve_only=*/true);
        if (base == nullptr) return nullptr;
        advise_huge_pages(base, range_size);
        auto* made = new PageSlots(base);
        range_base.store(base, std::memory_order_release);
        return made;
    }();
    return slots;
}

bool PageSlots::contains(const void* memory) noexcept {
    const char* base = range_base.load(std::memory_order_acquire);
    // Unsigned: an address below the range wraps round to a large offset.
    return base != nullptr &&
           reinterpret_cast<std::uintptr_t>(memory) - reinterpret_cast<std::uintptr_t>(base) < range_size;
}

char* PageSlots::take(std::size_t count) {
    if (count == 0 || count > slot_count) return nullptr;
    std::lock_guard lock(state_->mutex);
    // A single slot comes from the warm ones first: their pages are in memory already.
    while (count == 1 && !state_->warm.empty()) {
        const std::size_t slot = state_->warm.back();
        state_->warm.pop_back();
        state_->on_warm[slot] = false;
        if (state_->taken[slot]) continue;
        state_->mark_taken(slot, 1);
        return base_ + slot * slot_size;
    }
    // Otherwise the first run that fits: the range stays packed at its start.
    std::size_t run = 0;
    for (std::size_t i = state_->lowest_free; i < slot_count; ++i) {
        run = state_->taken[i] ? 0 : run + 1;
        if (run < count) continue;
        state_->mark_taken(i + 1 - count, count);
        return base_ + (i + 1 - count) * slot_size;
    }
    return nullptr;
}

void PageSlots::give_back(char* start, std::size_t count, bool warm) noexcept {
    if (!warm) give_back_pages_lazily(start, count * slot_size);
    const auto first = static_cast<std::size_t>(start - base_) / slot_size;
    std::lock_guard lock(state_->mutex);
    for (std::size_t k = first; k < first + count; ++k) {
        state_->taken[k] = false;
        if (warm && !state_->on_warm[k]) {
            state_->warm.push_back(static_cast<std::uint32_t>(k));
            state_->on_warm[k] = true;
        }
    }
    state_->taken_count -= count;
    if (first < state_->lowest_free) state_->lowest_free = first;
}

void PageSlots::cool_warm() noexcept {
    // Under the lock: a slot given back lazily must not be taken and written meanwhile.
    std::lock_guard lock(state_->mutex);
    for (const std::uint32_t slot : state_->warm) {
        state_->on_warm[slot] = false;
        if (!state_->taken[slot]) give_back_pages_lazily(base_ + std::size_t{slot} * slot_size, slot_size);
    }
    state_->warm.clear();
}

char* PageSlots::run_start(const void* memory) const noexcept {
    const auto slot = static_cast<std::size_t>(static_cast<const char*>(memory) - base_) / slot_size;
    return base_ + std::size_t{state_->run_of[slot].load(std::memory_order_relaxed)} * slot_size;
}

std::size_t PageSlots::taken() const {
    std::lock_guard lock(state_->mutex);
    return state_->taken_count;
}

}  // namespace lw
