/*
 * Formats the id in a local array and copies it only when it fits with its terminator, so the
 * caller gets a complete id or an error.
 */
#include "helper/start/pid_text.h"

#include <charconv>
#include <cstring>

namespace helper {

int pid_to_text(std::int64_t pid, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return -1;
    buffer[0] = '\0';
    if (pid <= 0) return -1;
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, pid);
    const std::size_t length = static_cast<std::size_t>(end - digits);
    // to_chars writes no terminator, hence the extra byte: 12345 needs a size of 6.
    if (error != std::errc() || length + 1 > size) return -1;
    std::memcpy(buffer, digits, length);
    buffer[length] = '\0';
    return 0;
}

}  // namespace helper
