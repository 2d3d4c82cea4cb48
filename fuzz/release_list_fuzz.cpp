// Reads any bytes as a release list. The grammar leaves one way to write each list, so a text that
// reads must be exactly the list written back out; every name must also be a plain relative name,
// every digest 64 lower-case hexadecimal digits, and no name may come twice. A text that does not
// read must say why in one of the reader's own sentences and leave the output alone.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/base/paths.h"
#include "install/release/release_list.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "release list check failed: %s\n", what);
    std::abort();
}

std::string list_text(const lw::ReleaseList& list) {
    std::string text = "corvane-release-manifest 1\nversion " + list.version + "\n";
    for (const lw::ReleaseFile& file : list.files)
        text += "file " + file.name + " " + std::to_string(file.size) + " " + file.sha256 + "\n";
    return text;
}

bool only(std::string_view text, std::string_view allowed) { return text.find_first_not_of(allowed) == text.npos; }

void check_invariants(const lw::ReleaseList& list) {
    const std::string_view version = list.version;
    if (version.empty() || version.size() > 32 || !only(version, "0123456789.") || version.front() == '.' ||
        version.back() == '.')
        fail("version");
    if (list.files.empty()) fail("no file");
    std::set<std::string> names;
    for (const lw::ReleaseFile& file : list.files) {
        if (!lw::is_plain_name(file.name) || file.name.size() > 200 ||
            !only(file.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-"))
            fail("name");
        if (file.size >= 1'000'000'000'000'000u) fail("size");
        if (file.sha256.size() != 64 || !only(file.sha256, "0123456789abcdef")) fail("digest");
        if (!names.insert(file.name).second) fail("name twice");
    }
}

// The sentence names something the text really holds: a line number of a line past the header,
// or a name that is in the text at least twice.
bool known_sentence(std::string_view text, const std::string& error) {
    static const std::set<std::string> fixed = {
        "the release list is too long", "the release list does not end with a new line",
        "the release list is too short", "this is not a Corvane Zovor release list",
        "the release list has no plain version"};
    if (fixed.count(error) != 0) return true;
    constexpr std::string_view line_prefix = "line ", line_suffix = " of the release list is not a file line";
    if (error.starts_with(line_prefix) && error.ends_with(line_suffix)) {
        const std::string_view number =
            std::string_view(error).substr(line_prefix.size(), error.size() - line_prefix.size() - line_suffix.size());
        if (number.empty() || number.size() > 6 || !only(number, "0123456789") || number.front() == '0') return false;
        const std::size_t line = std::stoul(std::string(number));
        std::size_t lines = 0;
        for (char c : text)
            lines += c == '\n';
        return line >= 3 && line <= lines;
    }
    constexpr std::string_view twice_prefix = "the release list names ", twice_suffix = " twice";
    if (error.starts_with(twice_prefix) && error.ends_with(twice_suffix)) {
        const std::string name =
            error.substr(twice_prefix.size(), error.size() - twice_prefix.size() - twice_suffix.size());
        const std::string needle = " " + name + " ";
        const std::size_t first = text.find(needle);
        return !name.empty() && first != text.npos && text.find(needle, first + 1) != text.npos;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lw::ReleaseList list;
    list.version = "untouched";
    std::string error;
    if (!lw::parse_release_list(text, list, error)) {
        if (!known_sentence(text, error)) fail("refused without one of the reader's sentences");
        if (list.version != "untouched" || !list.files.empty()) fail("written on failure");
        return 0;
    }
    if (!error.empty()) fail("sentence on success");
    check_invariants(list);
    if (list_text(list) != text) fail("written back differs");
    return 0;
}
