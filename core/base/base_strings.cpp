#include "core/base/base_strings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace lw {
namespace {

char* dup_bytes(std::string_view text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) return nullptr;
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace

void strlist_append(StrList* list, const char* text) {
    if (list == nullptr) return;
    if (list->count == list->capacity) {
        const std::int32_t capacity = list->capacity == 0 ? 8 : list->capacity * 2;
        void* grown = std::realloc(list->items, static_cast<std::size_t>(capacity) * sizeof(char*));
        if (grown == nullptr) return;
        list->items = static_cast<char**>(grown);
        list->capacity = capacity;
    }
    list->items[list->count++] = text != nullptr ? dup_string(text) : nullptr;
}

void strlist_free(StrList* list) {
    if (list == nullptr) return;
    for (std::int32_t i = 0; i < list->count; ++i)
        std::free(list->items[i]);
    std::free(list->items);
    list->items = nullptr;
    list->count = 0;
    list->capacity = 0;
}

void log_line(LogSink sink, const char* format, ...) {
    if (sink.callback == nullptr || format == nullptr) return;
    char line[2048];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) line[0] = '\0';
    sink.callback(sink.user, line);
}

char* dup_string(const char* text) { return text == nullptr ? nullptr : dup_bytes(text); }

char* copy_text(const char* path) {
    if (path == nullptr) return nullptr;
    std::string_view in = path;
    char* copy = static_cast<char*>(std::malloc(in.size() + 1));
    if (copy == nullptr) return nullptr;
    std::size_t n = 0;
    for (const char c : in) {
        if (c == '/' && n > 0 && copy[n - 1] == '/') continue;
        copy[n++] = c;
    }
    while (n > 1 && copy[n - 1] == '/')
        --n;
    copy[n] = '\0';
    return copy;
}

char* parent_folder(const char* path) {
    if (path == nullptr) return nullptr;
    std::string_view p = path;
    while (!p.empty() && is_separator(p.back()))
        p.remove_suffix(1);
    if (p.empty()) return dup_bytes("");
    while (!p.empty() && !is_separator(p.back()))
        p.remove_suffix(1);
    // A root keeps its separator: "/" here, "C:\" in a Windows-form text.
    while (p.size() > 1 && is_separator(p.back())) {
        if (p.size() == 3 && p[1] == ':') break;
        p.remove_suffix(1);
    }
    return dup_bytes(p);
}

const char* base_name_of(const char* path) {
    if (path == nullptr) return nullptr;
    std::size_t end = std::strlen(path);
    while (end > 0 && is_separator(path[end - 1]))
        --end;
    if (end == 0) return path;
    std::size_t start = end;
    while (start > 0 && !is_separator(path[start - 1]))
        --start;
    return path + start;
}

char* path_join_parts(const char* const* parts, std::size_t count) {
    if (parts == nullptr || count == 0 || parts[0] == nullptr) return nullptr;
    std::size_t total = 1;
    for (std::size_t i = 0; i < count; ++i)
        total += std::strlen(parts[i]) + 1;
    char* joined = static_cast<char*>(std::malloc(total));
    if (joined == nullptr) return nullptr;
    std::size_t n = std::strlen(parts[0]);
    std::memcpy(joined, parts[0], n);
    for (std::size_t i = 1; i < count; ++i) {
        const char* part = parts[i];
        if (n > 0 && !is_separator(joined[n - 1])) joined[n++] = '/';
        if (n > 0) {
            while (is_separator(*part))
                ++part;
        }
        const std::size_t len = std::strlen(part);
        std::memcpy(joined + n, part, len);
        n += len;
    }
    joined[n] = '\0';
    return joined;
}

}  // namespace lw
