#include "core/store/hub_store.h"

#include <algorithm>

#include "core/base/ascii_case.h"
#include "core/base/paths.h"
#include "core/files/temporary_files.h"
#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"

namespace lw {
namespace {

constexpr std::string_view not_ours = "not a Corvane Hub data file";

StoreRead refused_read(int code, std::string message) {
    StoreRead read;
    read.code = code;
    read.message = std::move(message);
    return read;
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_absolute(std::string_view folder) {
    if (folder[0] == '/' || folder[0] == '\\') return true;
    return folder.size() >= 3 && is_ascii_letter(folder[0]) && folder[1] == ':' &&
           (folder[2] == '/' || folder[2] == '\\');
}

// The game's own folders: its flavour folders ("_classic_era_", "_forever_", and the ones we
// leave alone), its settings folder and its add-on folder.
bool is_game_piece(const std::string& piece, const std::string& before) {
    if (piece == "." || piece == "..") return true;
    if (piece.size() >= 3 && piece.front() == '_' && piece.back() == '_') {
        static constexpr std::string_view words[] = {"classic", "era",  "forever",    "retail",
                                                     "ptr",     "beta", "anniversary"};
        for (const std::string_view word : words) {
            if (piece.find(word) != std::string::npos) return true;
        }
    }
    if (piece == "wtf" || piece == "world of warcraft") return true;
    return piece == "addons" && before == "interface";
}

}  // namespace

bool is_store_name(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_'; });
}

bool is_read_ok_or_absent(const StoreRead& read) { return read.code == store_read_ok || read.code == store_missing; }

std::vector<std::string> split_path(std::string_view path) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
        if (i > start) pieces.emplace_back(path.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

bool HubStore::folder_is_safe() const {
    if (folder.empty() || !is_absolute(folder)) return false;
    std::string before;
    for (std::string piece : split_path(folder)) {
        std::transform(piece.begin(), piece.end(), piece.begin(), ascii_lower);
        if (is_game_piece(piece, before)) return false;
        before = std::move(piece);
    }
    return true;
}

std::string HubStore::path_of(std::string_view name) const { return join_path(folder, std::string(name) + ".lua"); }

std::optional<std::string> HubStore::file_to_replace(const std::string& path, std::string& refusal) const {
    std::optional<std::string> target = fs->resolve_links(path);
    if (!target) {
        refusal = "it is a link that leads to no file";
        return std::nullopt;
    }
    // The link's target is written from now on, so it must keep the promise the folder keeps.
    const std::size_t slash = target->rfind('/');
    const std::string target_folder = slash == 0 ? "/" : slash == std::string::npos ? "" : target->substr(0, slash);
    if (*target != path && !HubStore{fs, target_folder}.folder_is_safe()) {
        refusal = "it is a link into a game folder";
        return std::nullopt;
    }
    return target;
}

StoreRead HubStore::load(std::string_view name) const {
    if (fs == nullptr || !is_store_name(name) || !folder_is_safe()) return refused_read(2, std::string(not_ours));
    const std::string path = path_of(name);
    if (fs->exists(path)) {
        std::string text;
        if (!fs->is_file(path) || !fs->read_prefix(path, text, store_max_bytes) || text.size() > store_max_bytes) {
            return refused_read(3, "the file could not be read");
        }
        LuaParseResult parsed = parse_lua_text(text, lua_file_limits);
        if (!parsed.ok()) return refused_read(3, "the file is not plain data: " + parsed.error->message);
        if (parsed.assignments.size() != 1 || parsed.assignments[0].name != store_table_name ||
            !parsed.assignments[0].value.is_table()) {
            return refused_read(3, "the file does not hold exactly one CorvaneHubData table");
        }
        StoreRead read;
        read.code = 0;
        read.table = std::move(parsed.assignments[0].value);
        return read;
    }
    if (!fs->exists(folder)) return StoreRead{};
    // A store file that the listing shows although the existence test missed it is there and
    // unusable, never missing: treating it as missing would let a save replace it.
    const std::optional<std::vector<std::string>> names = fs->list(folder);
    const std::string file_name = std::string(name) + ".lua";
    if (!names || std::find(names->begin(), names->end(), file_name) != names->end()) {
        return refused_read(3, "the file is there but could not be opened");
    }
    return StoreRead{};
}

StoreOutcome HubStore::save(std::string_view name, const Value& table, bool expect_absent) const {
    if (fs == nullptr || !is_store_name(name) || !folder_is_safe()) return {2, std::string(not_ours)};
    if (!table.is_table()) return {2, "a store holds one table"};

    const std::string path = path_of(name);
    std::string refusal;
    const std::optional<std::string> target = file_to_replace(path, refusal);
    if (!target) return {3, "the file on disk was left alone: " + refusal};

    const StoreRead before = load(name);
    if (before.code == store_unusable) return {3, "the file on disk was left alone: " + before.message};
    if (expect_absent && before.code != store_missing) {
        return {3, "a file appeared that was not there a moment ago; it was left alone"};
    }

    std::string text = print_assignment(store_table_name, table);
    text += '\n';
    // Printing loses what Lua text cannot hold (NaN, infinities, over-long strings, deep nesting);
    // such a table is refused rather than written as something else.
    const LuaParseResult again = parse_lua_text(text, lua_file_limits);
    if (!again.ok() || again.assignments.size() != 1 || !values_equal(again.assignments[0].value, table)) {
        return {4, "the data could not be written as plain text"};
    }

    if (!fs->make_dirs(folder)) return {4, "the Corvane Hub data folder could not be made"};
    switch (replace_file(*fs, *target, text, store_temporary_suffix)) {
        case ReplaceResult::write_failed:
            return {4, "the new file could not be written; the old one is untouched"};
        case ReplaceResult::rename_failed:
            return {4, "the new file could not be moved into place; the old one is untouched"};
        case ReplaceResult::replaced:
            break;
    }
    std::string back;
    if (!fs->read_text(*target, back) || back != text) {
        return {4, "the new file is in place but did not read back the same"};
    }
    return {0, "saved"};
}

}  // namespace lw
