#pragma once

// Where the tables, entry lists and long strings of values live.
//
// Reading a large saved file makes hundreds of thousands of small allocations in memory the process
// touches for the first time, and on a virtual machine fresh memory costs far more than the bytes
// written into it. While a ValueArenaScope is open on a thread, what the value model allocates on
// that thread is laid one after the other into blocks of 2 MiB (PageSlots) that the kernel may back
// with huge pages, taking first the pages of text the reader has already passed. A block goes back
// when the last value in it is gone, on whatever thread that happens. Outside a scope, and where
// the address space cannot be had, the ordinary heap is used.

#include <cstddef>
#include <new>
#include <type_traits>

namespace lw {

class ValueArenaScope {
public:
    // With `use` false nothing opens: a small text's values would leave most of a block empty.
    // Scopes nest; the outermost one on a thread decides.
    explicit ValueArenaScope(bool use = true) noexcept;
    ~ValueArenaScope();
    ValueArenaScope(const ValueArenaScope&) = delete;
    ValueArenaScope& operator=(const ValueArenaScope&) = delete;

private:
    bool opened_ = false;
};

// The readers open a scope for texts from this size on.
constexpr std::size_t arena_text_threshold = std::size_t{1} << 20;

// Like operator new and delete; `bytes` on release is the size asked for.
void* allocate_value_memory(std::size_t bytes);
void release_value_memory(void* memory, std::size_t bytes) noexcept;

// For tests and measurements: whether the bytes at `memory` lie in a block (or in other memory
// of the range the blocks come from).
bool in_value_arena(const void* memory) noexcept;

// The allocator of entry lists: the same type whether the memory comes from a block or the heap,
// so lists move and swap freely between them.
template <typename T>
struct ValueAllocator {
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    ValueAllocator() noexcept = default;
    template <typename U>
    ValueAllocator(const ValueAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocate_value_memory(n * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t n) noexcept { release_value_memory(memory, n * sizeof(T)); }

    template <typename U>
    bool operator==(const ValueAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace lw
