/*
 * Works out the user's Documents folder and local application data folder from a MachineRoots.
 * Documents comes from the desktop's user-dirs.dirs when that has a usable entry, else from the
 * home folder; the other takes the explicit setting before data_home. Paths are handled as
 * std::string and copied with malloc at the end, where an empty one becomes null.
 */
#include "core/base/known_folders.h"

#include <cstdlib>
#include <cstring>

#include "core/base/lines.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"
#include "core/base/utf8.h"

namespace lw {
namespace {

char* dup_or_null(const std::string& text) {
    if (text.empty()) return nullptr;
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The value of a shell assignment as xdg-user-dirs writes it: "..." with '\' escapes.
std::string unquote(std::string_view value) {
    std::string out;
    // Only a value in double quotes is read; one without an opening or a closing quote gives an
    // empty string.
    if (value.empty() || value.front() != '"') return {};
    for (std::size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') return out;
        if (c == '\\' && i + 1 < value.size()) {
            // The character after a backslash is taken as it is, so an escaped quote does not end
            // the value.
            out += value[++i];
        } else {
            out += c;
        }
    }
    return {};
}

}  // namespace

std::string documents_entry(std::string_view text, std::string_view home) {
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    std::string found;
    LineReader lines(text);
    for (std::string_view raw; lines.next(raw);) {
        std::string_view line = raw;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.substr(0, key.size()) != key) continue;
        std::string value = unquote(line.substr(key.size()));
        // Only the whole name is replaced: with home "/home/u", "$HOME/Docs" becomes
        // "/home/u/Docs", while "$HOMEX" stays and fails the test for a leading '/' below.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            value = std::string(home) + value.substr(5);
        }
        found = value;  // the last assignment wins, as in the shell
    }
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    // Both sides lose their trailing slashes, so that "$HOME/" is still recognised as the home
    // folder itself.
    std::string_view trimmed_home = home;
    while (trimmed_home.size() > 1 && trimmed_home.back() == '/')
        trimmed_home.remove_suffix(1);
    if (found.empty() || found[0] != '/' || found == trimmed_home || !is_valid_utf8(found)) return {};
    return found;
}

char* documents_folder() { return documents_folder(machine_roots()); }

char* documents_folder(const MachineRoots& roots) {
    const std::string config = config_home(roots);
    if (!config.empty()) {
        std::string text;
        // A longer file is ignored as a whole, because the last assignment counts and a cut text
        // might not contain it.
        if (io::read_prefix(join_path(config, "user-dirs.dirs"), text, 65536) && text.size() <= 65536) {
            const std::string entry = documents_entry(text, roots.home);
            if (!entry.empty()) return dup_or_null(entry);
        }
    }
    if (roots.home.empty()) return nullptr;
    return dup_or_null(join_path(roots.home, "Documents"));
}

char* local_app_data_folder() { return local_app_data_folder(machine_roots()); }

char* local_app_data_folder(const MachineRoots& roots) {
    if (!roots.local_app_data.empty()) return dup_or_null(roots.local_app_data);
    return dup_or_null(data_home(roots));
}

}  // namespace lw
