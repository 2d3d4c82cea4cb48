#include "core/value/value_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include "core/platform/address_space.h"
#include "core/platform/memory_poison.h"
#include "core/platform/page_slots.h"

namespace lw {
namespace {

constexpr std::size_t slot_size = PageSlots::slot_size;
constexpr std::size_t header_size = 64;
constexpr std::size_t grain = 16;  // what operator new promises
// A block being filled counts its values on its own thread and settles the count when it is
// retired; meanwhile values freed elsewhere take from this bias, which no block ever reaches.
constexpr std::int64_t filling_bias = std::int64_t{1} << 40;
// A retired block's untouched tail goes back when it is at least this large.
constexpr std::size_t tail_worth_giving_back = std::size_t{256} << 10;
// The largest request a block takes; anything larger goes to the heap.
constexpr std::size_t largest_request = std::size_t{1} << 32;

struct BlockHeader {
    std::atomic<std::int64_t> live;
    std::size_t slots;
};
static_assert(sizeof(BlockHeader) <= header_size);

BlockHeader* new_block(PageSlots& slots, std::size_t bytes) {
    const std::size_t count = (header_size + bytes + slot_size - 1) / slot_size;
    char* start = slots.take(count);
    if (start == nullptr) return nullptr;
    unpoison_memory(start, header_size);
    poison_memory(start + header_size, count * slot_size - header_size);
    // The heap values a block points at are reachable through it.
    watch_for_pointers(start, count * slot_size);
    auto* header = new (start) BlockHeader{};
    header->slots = count;
    return header;
}

void drop_block(BlockHeader* header) noexcept {
    const std::size_t count = header->slots;
    const std::size_t size = count * slot_size;
    stop_watching_for_pointers(header, size);
    // Poisoned before the slots are free: another thread may take them at once.
    poison_memory(reinterpret_cast<char*>(header) + header_size, size - header_size);
    // Lazily: the next read usually takes the block again before the system needs the memory,
    // and then finds it without a fault.
    PageSlots::instance()->give_back(reinterpret_cast<char*>(header), count, /*warm=*/false);
}

struct Filling {
    int depth = 0;
    PageSlots* slots = nullptr;
    BlockHeader* block = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::int64_t made = 0;  // values laid into `block` so far
};
thread_local Filling filling;

void retire(Filling& f) noexcept {
    if (f.block == nullptr) return;
    const std::size_t page = system_page_size();
    const auto tail = (reinterpret_cast<std::uintptr_t>(f.next) + page - 1) / page * page;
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
    unpoison_memory(start, bytes);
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
    if (filling.depth++ == 0) filling.slots = PageSlots::instance();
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
        unpoison_memory(at, bytes);
        return at;
    }
    if (need > largest_request) return ::operator new(bytes);
    return allocate_slow(f, need, bytes);
}

void release_value_memory(void* memory, std::size_t bytes) noexcept {
    if (memory == nullptr) return;
    if (!PageSlots::contains(memory)) {
        ::operator delete(memory);
        return;
    }
    poison_memory(memory, bytes);
    auto* block = reinterpret_cast<BlockHeader*>(PageSlots::instance()->run_start(memory));
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) drop_block(block);
}

bool in_value_arena(const void* memory) noexcept { return memory != nullptr && PageSlots::contains(memory); }

}  // namespace lw
