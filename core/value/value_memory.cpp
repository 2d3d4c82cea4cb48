#include "core/value/value_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/platform/address_space.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ASAN 1
#endif
#endif

#ifdef CORVANE_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace lw {
namespace {

// Blocks are taken from one range of address space reserved on first use, so that telling a
// block's bytes from the heap's is one comparison. 16 GiB is far more than the values of every
// file the readers accept, held at once; only touched pages cost memory.
constexpr std::size_t slot_size = huge_page_size;
constexpr std::size_t range_size = std::size_t{16} << 30;
constexpr std::size_t slot_count = range_size / slot_size;
constexpr std::size_t header_size = 64;
constexpr std::size_t grain = 16;  // what operator new promises
// A block being filled counts its values on its own thread and settles the count when it is
// retired; meanwhile values freed elsewhere take from this bias, which no block ever reaches.
constexpr std::int64_t filling_bias = std::int64_t{1} << 40;
// A retired block's untouched tail goes back when it is at least this large.
constexpr std::size_t tail_worth_giving_back = std::size_t{256} << 10;

static_assert(slot_count <= UINT32_MAX);

struct BlockHeader {
    std::atomic<std::int64_t> live;
    std::uint32_t first_slot;
    std::uint32_t slots;
};
static_assert(sizeof(BlockHeader) <= header_size);

void poison(const void* start, std::size_t size) noexcept {
#ifdef CORVANE_ASAN
    ASAN_POISON_MEMORY_REGION(start, size);
#else
    (void)start;
    (void)size;
#endif
}

void unpoison(const void* start, std::size_t size) noexcept {
#ifdef CORVANE_ASAN
    ASAN_UNPOISON_MEMORY_REGION(start, size);
#else
    (void)start;
    (void)size;
#endif
}

std::atomic<char*> range_base{nullptr};

bool in_range(const void* memory) noexcept {
    const char* base = range_base.load(std::memory_order_acquire);
    // Unsigned: an address below the range wraps round to a large offset.
    return base != nullptr &&
           reinterpret_cast<std::uintptr_t>(memory) - reinterpret_cast<std::uintptr_t>(base) < range_size;
}

// Which slots of the range belong to blocks. Taking and giving back a block is rare (once per
// 2 MiB of values), so one lock and a linear search are enough.
class Slots {
public:
    explicit Slots(char* base)
        : base_(base), taken_(slot_count, false), owner_(new std::atomic<std::uint32_t>[slot_count]) {}

    BlockHeader* take(std::size_t slots) {
        std::lock_guard lock(mutex_);
        std::size_t run = 0;
        for (std::size_t i = 0; i < slot_count; ++i) {
            run = taken_[i] ? 0 : run + 1;
            if (run < slots) continue;
            const std::size_t first = i + 1 - slots;
            for (std::size_t k = first; k <= i; ++k) {
                taken_[k] = true;
                owner_[k].store(static_cast<std::uint32_t>(first), std::memory_order_relaxed);
            }
            ++blocks_;
            auto* header = reinterpret_cast<BlockHeader*>(base_ + first * slot_size);
            header->first_slot = static_cast<std::uint32_t>(first);
            header->slots = static_cast<std::uint32_t>(slots);
            return header;
        }
        return nullptr;
    }

    void give_back(BlockHeader* header) noexcept {
        const std::size_t first = header->first_slot;
        const std::size_t slots = header->slots;
        // Lazily: the next read usually takes the block again before the system needs the memory,
        // and then finds it without a fault.
        give_back_pages_lazily(header, slots * slot_size);
        std::lock_guard lock(mutex_);
        for (std::size_t k = first; k < first + slots; ++k) {
            taken_[k] = false;
        }
        --blocks_;
    }

    BlockHeader* block_of(const void* memory) const noexcept {
        const auto slot = static_cast<std::size_t>(static_cast<const char*>(memory) - base_) / slot_size;
        const std::size_t first = owner_[slot].load(std::memory_order_relaxed);
        return reinterpret_cast<BlockHeader*>(base_ + first * slot_size);
    }

    std::size_t blocks() {
        std::lock_guard lock(mutex_);
        return blocks_;
    }

private:
    char* base_;
    std::mutex mutex_;
    std::vector<bool> taken_;
    std::unique_ptr<std::atomic<std::uint32_t>[]> owner_;
    std::size_t blocks_ = 0;
};

// Made once and never destroyed: values in blocks may outlive every other static object.
Slots* slots_or_null() {
    static Slots* const slots = []() -> Slots* {
        char* base = map_huge_aligned(range_size, /*reserve_only=*/true);
        if (base == nullptr) return nullptr;
        advise_huge_pages(base, range_size);
        auto* made = new Slots(base);
        range_base.store(base, std::memory_order_release);
        return made;
    }();
    return slots;
}

BlockHeader* new_block(Slots& slots, std::size_t bytes) {
    const std::size_t count = (header_size + bytes + slot_size - 1) / slot_size;
    BlockHeader* header = slots.take(count);
    if (header == nullptr) return nullptr;
    poison(reinterpret_cast<char*>(header) + header_size, count * slot_size - header_size);
#ifdef CORVANE_ASAN
    // The heap values a block points at are reachable through it.
    __lsan_register_root_region(header, count * slot_size);
#endif
    return header;
}

void drop_block(BlockHeader* header) noexcept {
    const std::size_t size = std::size_t{header->slots} * slot_size;
#ifdef CORVANE_ASAN
    __lsan_unregister_root_region(header, size);
#endif
    // Poisoned before the slots are free: another thread may take them at once.
    poison(reinterpret_cast<char*>(header) + header_size, size - header_size);
    slots_or_null()->give_back(header);
}

struct Filling {
    int depth = 0;
    Slots* slots = nullptr;
    BlockHeader* block = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::int64_t made = 0;  // values laid into `block` so far
};
thread_local Filling filling;

void retire(Filling& f) noexcept {
    if (f.block == nullptr) return;
    const auto tail = reinterpret_cast<std::uintptr_t>(f.next + 4095) / 4096 * 4096;
    const auto end = reinterpret_cast<std::uintptr_t>(f.end);
    if (tail < end && end - tail >= tail_worth_giving_back) {
        give_back_pages(reinterpret_cast<void*>(tail), end - tail);
    }
    const std::int64_t settle = filling_bias - f.made;
    if (f.block->live.fetch_sub(settle, std::memory_order_acq_rel) == settle) drop_block(f.block);
    f.block = nullptr;
    f.next = f.end = nullptr;
    f.made = 0;
}

void* allocate_slow(Filling& f, std::size_t need, std::size_t bytes) {
    BlockHeader* fresh = new_block(*f.slots, need);
    if (fresh == nullptr) return ::operator new(bytes);
    char* start = reinterpret_cast<char*>(fresh) + header_size;
    char* fresh_next = start + need;
    char* fresh_end = reinterpret_cast<char*>(fresh) + std::size_t{fresh->slots} * slot_size;
    unpoison(start, bytes);
    // Go on filling whichever block has more room left: a large list gets a block of its own
    // without throwing away the rest of the current one.
    if (fresh_end - fresh_next > f.end - f.next) {
        retire(f);
        fresh->live.store(filling_bias, std::memory_order_relaxed);
        f.block = fresh;
        f.next = fresh_next;
        f.end = fresh_end;
        f.made = 1;
    } else {
        fresh->live.store(1, std::memory_order_release);
    }
    return start;
}

}  // namespace

ValueArenaScope::ValueArenaScope(bool use) noexcept {
    if (!use) return;
    opened_ = true;
    if (filling.depth++ == 0) filling.slots = slots_or_null();
}

ValueArenaScope::~ValueArenaScope() {
    if (!opened_) return;
    if (--filling.depth == 0) {
        retire(filling);
        filling.slots = nullptr;
    }
}

void* allocate_value_memory(std::size_t bytes) {
    Filling& f = filling;
    if (f.slots == nullptr) return ::operator new(bytes);
    const std::size_t need = (std::max<std::size_t>(bytes, 1) + grain - 1) / grain * grain;
    if (need < bytes) throw std::bad_alloc();
    if (static_cast<std::size_t>(f.end - f.next) >= need) {
        char* at = f.next;
        f.next += need;
        ++f.made;
        unpoison(at, bytes);
        return at;
    }
    if (need > range_size) throw std::bad_alloc();
    return allocate_slow(f, need, bytes);
}

void release_value_memory(void* memory, std::size_t bytes) noexcept {
    if (memory == nullptr) return;
    if (!in_range(memory)) {
        ::operator delete(memory);
        return;
    }
    poison(memory, bytes);
    BlockHeader* block = slots_or_null()->block_of(memory);
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) drop_block(block);
}

bool in_value_arena(const void* memory) noexcept { return memory != nullptr && in_range(memory); }

std::size_t value_arena_blocks() noexcept {
    Slots* slots = range_base.load(std::memory_order_acquire) != nullptr ? slots_or_null() : nullptr;
    return slots != nullptr ? slots->blocks() : 0;
}

}  // namespace lw
