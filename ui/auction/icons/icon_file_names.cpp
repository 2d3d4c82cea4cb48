/*
 * Decides from the spelling of a name alone, without touching the disk, whether it is an icon, a
 * list or a temporary file of the cache. The temporary test hands the part before the suffix to
 * the other two tests, so a change to either of them also changes which temporaries are
 * recognised.
 */
#include "ui/auction/icons/icon_file_names.h"

namespace hubui::auc {
namespace {

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_icon_name_byte(char c) { return is_lower(c) || is_digit(c) || c == '_' || c == '.' || c == '-'; }

bool all_digits(std::string_view text, std::size_t least, std::size_t most) {
    if (text.size() < least || text.size() > most) return false;
    for (const char c : text) {
        if (!is_digit(c)) return false;
    }
    return true;
}

}  // namespace

bool is_icon_file_name(std::string_view name) {
    if (name.size() < 5 || name.size() > 100) return false;
    const std::string_view ending = name.substr(name.size() - 4);
    if (ending != ".jpg" && ending != ".png") return false;
    // No slash passes here, so an accepted name stays directly in the folder.
    for (const char c : name.substr(0, name.size() - 4)) {
        if (!is_icon_name_byte(c)) return false;
    }
    return true;
}

bool is_list_file_name(std::string_view name) {
    // The length is tested first, which makes the indexes and substr(7) valid: 5 + 2 + 5 = 12.
    return name.size() == 12 && name.substr(0, 5) == "list-" && is_lower(name[5]) && is_lower(name[6]) &&
           name.substr(7) == ".json";
}

bool is_cache_temporary_name(std::string_view name) {
    // The last suffix counts, since an icon name may itself contain these characters. For
    // "a.png.hub-new-12-3", at is 5, the target is "a.png" and the digit runs are "12" and "3".
    const std::size_t at = name.rfind(icon_temporary_suffix);
    if (at == std::string_view::npos) return false;
    const std::string_view target = name.substr(0, at);
    if (!is_icon_file_name(target) && !is_list_file_name(target)) return false;
    std::string_view rest = name.substr(at + icon_temporary_suffix.size());
    if (rest.empty() || rest[0] != '-') return false;
    rest.remove_prefix(1);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    return all_digits(rest.substr(0, dash), 1, 10) && all_digits(rest.substr(dash + 1), 1, 20);
}

}  // namespace hubui::auc
