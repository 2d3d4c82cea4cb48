#pragma once

// Private memory taken as address space first and backed only where it is touched, for the
// places that fill large amounts of fresh memory at once (files read whole, the values read from
// them). On a virtual machine every fresh 4 KiB page costs a fault that takes longer than filling
// the page; memory advised to be huge comes in 2 MiB pages instead.

#include <cstddef>

namespace lw {

constexpr std::size_t huge_page_size = std::size_t{2} << 20;
// The size of the system's ordinary pages.
std::size_t system_page_size() noexcept;

// `size` bytes (a multiple of the page size) of private, readable and writable memory that starts
// on a huge-page boundary; null when the system refuses. `reserve_only`: the memory is not counted
// against the system's commit limit up front, for ranges far larger than what will be touched.
char* map_huge_aligned(std::size_t size, bool reserve_only = false);
// Only advice: where huge pages are off or used up, the kernel uses small ones.
void advise_huge_pages(void* start, std::size_t size) noexcept;
// The pages of [start, start + size) go back to the system; they read as zero bytes afterwards.
void give_back_pages(void* start, std::size_t size) noexcept;
// The system may take the pages back whenever it needs memory; until then they keep their bytes
// and cost no fault when written again. They read as their old bytes or as zero bytes.
void give_back_pages_lazily(void* start, std::size_t size) noexcept;
void unmap_memory(void* start, std::size_t size) noexcept;

}  // namespace lw
