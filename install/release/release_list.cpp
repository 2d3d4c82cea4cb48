#include "install/release/release_list.h"

#include <optional>
#include <unordered_set>
#include <utility>

#include "core/base/paths.h"
#include "core/text/control_bytes.h"
#include "install/crypto/ed25519.h"
#include "install/crypto/hex.h"
#include "install/crypto/sha2.h"
#include "install/release/release_key.h"

namespace lw {
namespace {

constexpr std::string_view list_header = "corvane-release-manifest 1";
constexpr std::size_t max_version_chars = 32;
constexpr std::size_t max_name_chars = 200;
constexpr std::size_t max_size_digits = 15;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_version(std::string_view text) {
    if (text.empty() || text.size() > max_version_chars) return false;
    if (text.front() == '.' || text.back() == '.') return false;
    for (char c : text)
        if (!is_digit(c) && c != '.') return false;
    return true;
}

bool is_release_name(std::string_view text) {
    if (text.empty() || text.size() > max_name_chars || text == "." || text == "..") return false;
    for (char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !is_digit(c) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

// Fifteen digits at most, so the value always fits.
std::optional<std::uint64_t> read_size(std::string_view text) {
    if (text.empty() || text.size() > max_size_digits) return std::nullopt;
    if (text.size() > 1 && text.front() == '0') return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

bool is_digest(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!is_digit(c) && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

bool fail(std::string& error, std::string sentence) {
    error = std::move(sentence);
    return false;
}

ReleaseCheck refused(std::string message) { return make_release_check(2, std::move(message)); }

// Steps shared by both ways of checking; `zip_bytes` is null when the zip must be read here.
ReleaseCheck check_release(IFileSystem& files, const std::string& zip_path, const std::string_view* zip_bytes,
                           std::span<const std::uint8_t> key) {
    // A zip path with a separator but nothing before it lies in the root folder; only a path with
    // no separator at all means the current folder, where the bare names are right.
    const std::string_view folder = folder_of_path(zip_path);
    const bool bare = folder.empty() && file_name_of(zip_path).size() == zip_path.size();
    const std::string list_path = bare ? std::string(release_list_name) : join_path(folder, release_list_name);
    const std::string signature_path =
        bare ? std::string(release_signature_name) : join_path(folder, release_signature_name);

    const bool has_list = files.is_file(list_path);
    const bool has_signature = files.is_file(signature_path);
    if (!has_list && !has_signature)
        return make_release_check(1,
                                  "There is no signed Corvane Zovor release list beside this zip, so Corvane Hub "
                                  "cannot confirm who made it.");
    if (key.size() != 32)
        return make_release_check(1,
                                  "This copy of Corvane Hub has no Corvane Zovor release key built in, so it cannot "
                                  "confirm who made the zip.");
    if (!has_list || !has_signature)
        return refused("The release list or its signature is missing from beside the zip.");

    std::string list_text;
    if (!files.read_prefix(list_path, list_text, max_release_list_bytes) || list_text.size() > max_release_list_bytes)
        return refused("The release list beside the zip could not be read, or is too long.");
    std::string signature;
    if (!files.read_prefix(signature_path, signature, release_signature_bytes) ||
        signature.size() != release_signature_bytes)
        return refused("The release list's signature is not a Corvane Zovor signature.");
    // The signature is checked before the list is parsed, so the parser only ever sees text the
    // key holder wrote.
    if (!ed25519_verify(key, byte_span(list_text), byte_span(signature)))
        return refused("The release list's signature does not match. This zip may not have come from Corvane Zovor.");

    ReleaseList list;
    std::string error;
    if (!parse_release_list(list_text, list, error)) return refused("The release list is damaged: " + error + ".");

    const std::string_view name = file_name_of(zip_path);
    const ReleaseFile* listed = nullptr;
    for (const ReleaseFile& file : list.files)
        if (file.name == name) {
            listed = &file;
            break;
        }
    if (listed == nullptr)
        return refused("This zip (" + escape_control_bytes(name) + ") is not on the signed release list beside it.");

    constexpr std::string_view wrong_size =
        "This zip is not the size the signed release list says. It was changed or is incomplete.";
    constexpr std::string_view too_large = "This zip is larger than a Corvane Zovor zip should be.";
    std::string read_bytes;
    std::string_view bytes;
    if (zip_bytes != nullptr) {
        if (zip_bytes->size() != listed->size) return refused(std::string(wrong_size));
        if (listed->size > max_release_zip_bytes) return refused(std::string(too_large));
        bytes = *zip_bytes;
    } else {
        const std::optional<FileStamp> stamp = files.stat(zip_path);
        if (!stamp || stamp->size != listed->size) return refused(std::string(wrong_size));
        if (listed->size > max_release_zip_bytes) return refused(std::string(too_large));
        if (!files.read_prefix(zip_path, read_bytes, static_cast<std::size_t>(listed->size)) ||
            read_bytes.size() != listed->size)
            return refused("This zip could not be read to check it.");
        bytes = read_bytes;
    }
    if (to_hex(sha256_of(bytes)) != listed->sha256)
        return refused("This zip does not match the signed release list. It was changed after Corvane Zovor made it.");

    ReleaseCheck check = make_release_check(0,
                                            "Signed by Corvane Zovor (Brennick Zorarora LLC): this zip is on its "
                                            "release list for " +
                                                list.version + ", unchanged.");
    check.version = list.version;
    return check;
}

}  // namespace

ReleaseCheck make_release_check(std::int32_t kind, std::string message) {
    ReleaseCheck check;
    check.kind = kind;
    check.message = std::move(message);
    return check;
}

std::string_view folder_of_path(std::string_view path) {
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string_view::npos ? std::string_view() : path.substr(0, at);
}

std::string_view file_name_of(std::string_view path) {
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::vector<std::string_view> split_lines(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool parse_release_list(std::string_view text, ReleaseList& out, std::string& error) {
    if (text.size() > max_release_list_bytes) return fail(error, "the release list is too long");
    if (text.empty() || text.back() != '\n') return fail(error, "the release list does not end with a new line");
    const std::vector<std::string_view> lines = split_lines(text.substr(0, text.size() - 1), '\n');
    if (lines.size() < 3) return fail(error, "the release list is too short");
    if (lines[0] != list_header) return fail(error, "this is not a Corvane Zovor release list");

    const std::vector<std::string_view> version = split_lines(lines[1], ' ');
    if (version.size() != 2 || version[0] != "version" || !is_version(version[1]))
        return fail(error, "the release list has no plain version");

    ReleaseList list;
    list.version = std::string(version[1]);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = split_lines(lines[i], ' ');
        std::optional<std::uint64_t> size;
        if (fields.size() != 4 || fields[0] != "file" || !is_release_name(fields[1]) ||
            !(size = read_size(fields[2])) || !is_digest(fields[3]))
            return fail(error, "line " + std::to_string(i + 1) + " of the release list is not a file line");
        list.files.push_back(ReleaseFile{std::string(fields[1]), *size, std::string(fields[3])});
    }
    // Only a list whose every line is well formed is looked at for a repeated name, so a list with
    // both faults is always reported by its broken line.
    std::unordered_set<std::string_view> seen;
    for (const ReleaseFile& file : list.files)
        if (!seen.insert(file.name).second) return fail(error, "the release list names " + file.name + " twice");
    out = std::move(list);
    return true;
}

ReleaseCheck check_release_zip(IFileSystem& files, const std::string& zip_path, std::span<const std::uint8_t> key) {
    return check_release(files, zip_path, nullptr, key);
}

ReleaseCheck check_release_zip(IFileSystem& files, const std::string& zip_path, std::string_view zip_bytes,
                               std::span<const std::uint8_t> key) {
    return check_release(files, zip_path, &zip_bytes, key);
}

ReleaseCheck verify_suite_zip(IFileSystem& files, const std::string& zip_path) {
    return check_release_zip(files, zip_path, built_in_release_key());
}

ReleaseCheck verify_suite_zip(IFileSystem& files, const std::string& zip_path, std::string_view zip_bytes) {
    return check_release_zip(files, zip_path, zip_bytes, built_in_release_key());
}

}  // namespace lw
