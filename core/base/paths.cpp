/*
 * Joins, splits and checks '/' paths purely as text, without touching the disk or resolving "..".
 */
#include "core/base/paths.h"

namespace lw {

std::string join_path(std::string_view first, std::string_view second) {
    // Stripping both sides first makes "/a//" and "/b" give "/a/b"; a first part of "/" shrinks to
    // nothing and the added slash restores the root.
    while (!first.empty() && first.back() == '/')
        first.remove_suffix(1);
    while (!second.empty() && second.front() == '/')
        second.remove_prefix(1);
    std::string joined;
    joined.reserve(first.size() + 1 + second.size());
    joined.append(first);
    joined.push_back('/');
    joined.append(second);
    return joined;
}

std::string join_path3(std::string_view first, std::string_view second, std::string_view third) {
    return join_path(join_path(first, second), third);
}

// "/a" gives the empty text, not "/", so callers must not read empty as "no slash".
std::string parent_path(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

bool is_plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The cast keeps UTF-8 bytes, which are negative where char is signed, from counting as
    // control bytes.
    for (const char c : name) {
        // ':' too: the same names go into Windows installs, where it opens a stream or a drive.
        if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == ':' || c == '\\') return false;
    }
    return true;
}

}  // namespace lw
