#pragma once

// The plain-function base module, shared with the login helper: zero-terminated UTF-8 strings and
// plain records. A returned string is a new heap block the caller releases with free(); null
// means failure. Tests return 1/0, operations 0 (success) / 1 (failure), counts -1 on failure.
//
// The text functions build paths with '/', and take both '/' and '\' as separators in what they
// are given: paths also arrive in Windows form (the game's command line under Wine, its launcher's
// files), and a '\' in a Linux file name is rare enough to give up for that.

#include <cstddef>
#include <cstdint>

namespace lw {

struct StrList {
    char** items = nullptr;
    std::int32_t count = 0;
    std::int32_t capacity = 0;
};

// Appends a copy (a null slot when the copy cannot be made).
void strlist_append(StrList* list, const char* text);
// Releases every string and the array; the list is empty afterwards.
void strlist_free(StrList* list);

struct LogSink {
    void* user = nullptr;
    void (*callback)(void* user, const char* text) = nullptr;
};

// Formats with printf rules into 2048 bytes (longer lines are cut) and hands the line to the sink.
void log_line(LogSink sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

char* dup_string(const char* text);
// A copy with runs of '/' collapsed and trailing '/' dropped (a lone "/" stays).
char* copy_text(const char* path);
// The folder holding the last component: "" for a root, a bare name or separators only.
char* parent_folder(const char* path);
// Pointer into `path` at its last component; trailing separators stay part of it.
const char* base_name_of(const char* path);

// Joins the parts with exactly one separator where none stands; ends at the first null part.
char* path_join_parts(const char* const* parts, std::size_t count);
template <typename... Parts>
char* path_join(const char* first, Parts... rest) {
    const char* parts[] = {first, static_cast<const char*>(rest)...};
    std::size_t count = 0;
    while (count < sizeof...(Parts) + 1 && parts[count] != nullptr)
        ++count;
    return path_join_parts(parts, count);
}

inline bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace lw
