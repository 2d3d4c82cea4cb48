#include "install/backup_names.h"

#include <cstddef>
#include <string>

#include "core/base/local_time.h"

namespace lw {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::size_t stamp_size = 19;

}  // namespace

std::string_view parse_backup_name(std::string_view name) {
    std::string_view rest;
    if (name.starts_with("snap-")) {
        rest = name.substr(5);
    } else if (name.starts_with("sv-")) {
        rest = name.substr(3);
    } else {
        return {};
    }
    if (rest.size() < stamp_size || !lw::is_stamp(rest.substr(0, stamp_size))) return {};
    const std::string_view counter = rest.substr(stamp_size);
    if (counter.empty()) return rest;
    if (counter.front() != '_' || counter.size() < 2 || counter.size() > 7) return {};
    for (const char c : counter.substr(1)) {
        if (!is_digit(c)) return {};
    }
    return rest;
}

int backup_name_counter(std::string_view part) {
    // "stamp_n": the counter starts after the 20th character.
    if (part.size() <= stamp_size + 1) return 1;
    int counter = 0;
    for (const char c : part.substr(stamp_size + 1)) {
        // Accepted names carry at most six digits; longer text must not overflow.
        if (!is_digit(c) || counter > 99'999'999) break;
        counter = counter * 10 + (c - '0');
    }
    return counter;
}

bool backup_newer_first(std::string_view a, std::string_view b) {
    const std::string_view part_a = parse_backup_name(a);
    const std::string_view part_b = parse_backup_name(b);
    const int stamps = part_a.substr(0, stamp_size).compare(part_b.substr(0, stamp_size));
    if (stamps != 0) return stamps > 0;
    return backup_name_counter(part_a) > backup_name_counter(part_b);
}

std::string backup_kind_label(std::string_view name) {
    std::string label;
    std::string_view rest;
    if (name.starts_with("snap-")) {
        label = "Back up now, ";
        rest = name.substr(5);
    } else if (name.starts_with("sv-")) {
        label = "Before a change, ";
        rest = name.substr(3);
    } else {
        return {};
    }
    if (rest.size() < stamp_size || !lw::is_stamp(rest.substr(0, stamp_size))) return {};
    const std::string_view counter = rest.substr(stamp_size);
    if (!counter.empty()) {
        if (counter.size() < 2 || counter.front() != '_') return {};
        for (const char c : counter.substr(1)) {
            if (!is_digit(c)) return {};
        }
    }
    // "2024-01-31_12-00-00" is shown as "2024-01-31 12:00:00".
    std::string shown(rest.substr(0, stamp_size));
    shown[10] = ' ';
    shown[13] = ':';
    shown[16] = ':';
    label += shown;
    if (!counter.empty()) label += " (" + std::string(counter.substr(1)) + ")";
    return label;
}

}  // namespace lw
