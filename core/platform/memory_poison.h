#pragma once

// Marks for AddressSanitizer which bytes of memory we hand out ourselves may be touched, so that
// its builds still catch a read of freed values or of text already given back. Nothing in other
// builds.

#include <cstddef>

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

inline void poison_memory(const void* start, std::size_t size) noexcept {
#ifdef CORVANE_ASAN
    ASAN_POISON_MEMORY_REGION(start, size);
#else
    (void)start;
    (void)size;
#endif
}

inline void unpoison_memory(const void* start, std::size_t size) noexcept {
#ifdef CORVANE_ASAN
    ASAN_UNPOISON_MEMORY_REGION(start, size);
#else
    (void)start;
    (void)size;
#endif
}

// The leak checker looks for heap pointers only in the heap, stacks and globals: memory of our
// own that holds such pointers is named to it while it is in use.
inline void watch_for_pointers(const void* start, std::size_t size) noexcept {
#ifdef CORVANE_ASAN
    __lsan_register_root_region(start, size);
#else
    (void)start;
    (void)size;
#endif
}

inline void stop_watching_for_pointers(const void* start, std::size_t size) noexcept {
#ifdef CORVANE_ASAN
    __lsan_unregister_root_region(start, size);
#else
    (void)start;
    (void)size;
#endif
}

}  // namespace lw
