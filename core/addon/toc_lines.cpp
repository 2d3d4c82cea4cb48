#include "core/addon/toc_lines.h"

namespace lw {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Calls `fn` with each line until it returns false; a carriage return before the line feed stays
// part of the line.
template <typename Fn>
void for_each_line(std::string_view text, Fn fn) {
    while (true) {
        const std::size_t end = text.find('\n');
        if (!fn(text.substr(0, end))) return;
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

// The rest of a "##" line after its key, or nothing when the line is no such line.
bool after_key(std::string_view line, std::string_view key, std::string_view& rest) {
    if (!line.starts_with("##")) return false;
    line.remove_prefix(2);
    while (!line.empty() && is_blank(line.front()))
        line.remove_prefix(1);
    if (!line.starts_with(key)) return false;
    line.remove_prefix(key.size());
    while (!line.empty() && is_blank(line.front()))
        line.remove_prefix(1);
    rest = line;
    return true;
}

}  // namespace

void scan_toc_version(std::string_view toc, std::string& out) {
    for_each_line(toc, [&](std::string_view line) {
        std::string_view rest;
        if (!after_key(line, "Version:", rest)) return true;
        std::size_t end = 0;
        while (end < rest.size() && !is_blank(rest[end]) && rest[end] != '\r' && rest[end] != '\0')
            ++end;
        out.assign(rest.substr(0, end));
        return false;
    });
}

std::string toc_version_text(std::string_view toc) {
    std::string version;
    scan_toc_version(toc, version);
    return version;
}

void scan_toc_stand_in(std::string_view toc, bool& out) {
    for_each_line(toc, [&](std::string_view line) {
        std::string_view rest;
        if (!after_key(line, "X-Corvane-StandIn:", rest) || !rest.starts_with('1')) return true;
        rest.remove_prefix(1);
        for (const char c : rest) {
            if (!is_blank(c) && c != '\r') return true;
        }
        out = true;
        return false;
    });
}

bool toc_stand_in(std::string_view toc) {
    bool mark = false;
    scan_toc_stand_in(toc, mark);
    return mark;
}

bool toc_lists_file(std::string_view toc, std::string_view name) {
    bool found = false;
    for_each_line(toc, [&](std::string_view line) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        found = line == name;
        return !found;
    });
    return found;
}

}  // namespace lw
