#pragma once

// The game's process id as the hub's command line carries it.

#include <cstddef>
#include <cstdint>

namespace helper {

// The id in decimal, with its terminator. 0 on success; -1 when the id is not above 0, the buffer
// is missing or empty, or the text does not fit (the buffer is then left empty when it has room).
int pid_to_text(std::int64_t pid, char* buffer, std::size_t size);

}  // namespace helper
