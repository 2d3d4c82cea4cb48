#include "core/net/icon_address.h"

#include "core/base/ascii_case.h"
#include "core/net/server_hosts.h"

namespace lw {
namespace {

bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The fixed host, or its first label with "-xx" added (a regional variant of the same host).
bool is_icon_host(std::string_view host) {
    const std::string_view fixed = icon_host();
    if (host == fixed) return true;
    const std::size_t dot = fixed.find('.');
    const std::string_view label = fixed.substr(0, dot);
    const std::string_view rest = dot == std::string_view::npos ? std::string_view() : fixed.substr(dot);
    if (host.size() != label.size() + 3 + rest.size()) return false;
    if (host.substr(0, label.size()) != label || host.substr(label.size() + 3) != rest) return false;
    const std::string_view region = host.substr(label.size(), 3);
    return region[0] == '-' && is_lower_letter(region[1]) && is_lower_letter(region[2]);
}

bool is_segment_byte(char c) { return is_lower_letter(c) || is_digit(c) || c == '-'; }

bool is_file_name_byte(char c) {
    return is_lower_letter(c) || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '-' || c == '.' || c == '_';
}

// Takes the leading run of bytes that pass `accept`, between `least` and `most` long, and the
// separator after it; false when there is no such run.
template <typename Accept>
bool take_run(std::string_view& rest, std::size_t least, std::size_t most, char separator, Accept accept) {
    std::size_t length = 0;
    while (length < rest.size() && accept(rest[length]))
        ++length;
    if (length < least || length > most || length >= rest.size() || rest[length] != separator) return false;
    rest.remove_prefix(length + 1);
    return true;
}

}  // namespace

std::optional<std::string> icon_name_from_url(std::string_view url) {
    if (url.size() > 200 || url.find("..") != std::string_view::npos) return std::nullopt;
    constexpr std::string_view scheme = "https://";
    if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
    std::string_view rest = url.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !is_icon_host(rest.substr(0, slash))) return std::nullopt;
    rest.remove_prefix(slash + 1);
    if (!take_run(rest, 1, 24, '/', is_segment_byte)) return std::nullopt;
    constexpr std::string_view icons = "icons/";
    if (rest.substr(0, icons.size()) != icons) return std::nullopt;
    rest.remove_prefix(icons.size());
    if (!take_run(rest, 1, 4, '/', is_digit)) return std::nullopt;

    if (rest.size() < 5 || rest.size() > 100) return std::nullopt;
    const std::string_view ending = rest.substr(rest.size() - 4);
    if (ending != ".jpg" && ending != ".png") return std::nullopt;
    for (const char c : rest.substr(0, rest.size() - 4)) {
        if (!is_file_name_byte(c)) return std::nullopt;
    }
    return std::string(rest);
}

bool is_icon_url(std::string_view url) { return icon_name_from_url(url).has_value(); }

std::string icon_key(std::string_view url) {
    const std::optional<std::string> name = icon_name_from_url(url);
    return name ? ascii_lowered(*name) : std::string();
}

}  // namespace lw
