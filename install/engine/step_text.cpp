#include "install/engine/step_text.h"

#include <cstdarg>
#include <cstdio>

namespace lw {

void put_message(char* message, std::size_t size, const char* format, ...) {
    if (message == nullptr || size == 0) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, size, format, args);
    va_end(args);
}

}  // namespace lw
