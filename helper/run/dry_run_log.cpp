#include "helper/run/dry_run_log.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/base/posix_io.h"

namespace helper {

void dry_run_log(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // One write, so a line never interleaves with another writer's.
    const std::string line = std::string("[Corvane Hub Helper] ") + text + "\n";
    lw::io::write_all(STDERR_FILENO, line.data(), line.size());
}

}  // namespace helper
