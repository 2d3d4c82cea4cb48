#pragma once

// The dry run's account of what the helper sees and would do, on standard error: one line each,
// behind "[Corvane Hub Helper] ".

namespace helper {

// printf rules, into 512 bytes (a longer text is cut).
void dry_run_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace helper
