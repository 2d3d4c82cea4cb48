#include "core/platform/address_space.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace lw {

std::size_t system_page_size() noexcept {
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

char* map_huge_aligned(std::size_t size, bool reserve_only) {
    if (size == 0 || size > SIZE_MAX - huge_page_size) return nullptr;
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (reserve_only ? MAP_NORESERVE : 0);
    void* raw = ::mmap(nullptr, size + huge_page_size, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + huge_page_size - 1) / huge_page_size * huge_page_size;
    // Only the aligned part is kept; the head and the tail go back at once.
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::size_t tail = huge_page_size - (aligned - start);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    return reinterpret_cast<char*>(aligned);
}

void advise_huge_pages(void* start, std::size_t size) noexcept {
    if (size > 0) ::madvise(start, size, MADV_HUGEPAGE);
}

void give_back_pages(void* start, std::size_t size) noexcept {
    // Private memory given back reads as zero pages, never as a fault.
    if (size > 0) ::madvise(start, size, MADV_DONTNEED);
}

void give_back_pages_lazily(void* start, std::size_t size) noexcept {
    if (size > 0 && ::madvise(start, size, MADV_FREE) != 0) give_back_pages(start, size);
}

void unmap_memory(void* start, std::size_t size) noexcept {
    if (start != nullptr && size > 0) ::munmap(start, size);
}

}  // namespace lw
