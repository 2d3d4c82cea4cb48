/*
 * Reads a character from picked or typed text and builds the opening fields of a plan table from
 * it. Free text enters the id only through plan_id_slug and stamp_part, which keep it short and
 * plain, while title, name and realm go into their own fields unaltered.
 */
#include "planners/plans/plan_fields.h"

#include <utility>

#include "core/addon/plans_addon.h"

namespace hub {

namespace {

bool ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool all_digits(const std::string& text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "2024-05-01_12-30-00" gives "20240501-123000": the date's eight digits, a dash, the time's.
std::string stamp_part(const std::string& stamp) {
    std::string part;
    for (const char c : stamp) {
        if (c < '0' || c > '9') continue;
        part += c;
        if (part.size() == 8 && part.find('-') == std::string::npos) part += '-';
    }
    // Eight digits, the dash and six digits make 15; digits after the seconds, such as a fraction,
    // are cut.
    if (part.size() > 15) part.resize(15);
    return part.empty() ? "0" : part;
}

}  // namespace

std::string plan_id_slug(const std::string& text, std::size_t limit) {
    std::string slug;
    for (const char c : text) {
        if (slug.size() >= limit) break;
        // Each byte of a non-ASCII UTF-8 letter fails this test, so the letter goes as a whole:
        // "Zoë" gives "Zo".
        if (ascii_alnum(c)) slug += c;
    }
    return slug.empty() ? "x" : slug;
}

CharacterKey parse_character_key(int game, const std::string& text, const std::string& realm_text) {
    CharacterKey key;
    key.game = game;
    const std::size_t dash = text.find('-');
    // Later dashes stay in the realm: "Thrall-Azjol-Nerub" gives "Thrall" and "Azjol-Nerub".
    if (dash != std::string::npos && dash != 0 && dash != text.size() - 1) {
        key.name = text.substr(0, dash);
        key.realm = text.substr(dash + 1);
    } else {
        key.name = text;
        if (!all_digits(realm_text)) key.realm = realm_text;
    }
    return key;
}

CharacterKey character_key_from_text(int game, const std::string& text) {
    // Trimmed before the split, so that the dash is judged against the real ends: "Thrall- " has
    // its dash last and stays one name. The parts are trimmed again for "Thrall - Area 52".
    CharacterKey key = parse_character_key(game, trimmed(text), "");
    key.name = trimmed(key.name);
    key.realm = trimmed(key.realm);
    return key;
}

lw::Value plan_common_fields(const CharacterKey& key, const std::string& type, const std::string& title,
                             const std::string& stamp) {
    const std::string realm_part = key.realm.empty() ? "any" : plan_id_slug(key.realm, 16);
    const std::string id =
        plan_id_slug(type, 12) + "-" + plan_id_slug(key.name, 16) + "-" + realm_part + "-" + stamp_part(stamp);
    lw::Entries fields;
    fields.emplace_back(lw::Value("id"), lw::Value(id));
    fields.emplace_back(lw::Value("type"), lw::Value(type));
    fields.emplace_back(lw::Value("title"), lw::Value(title));
    fields.emplace_back(lw::Value("character"), lw::Value(key.name));
    fields.emplace_back(lw::Value("realm"), lw::Value(key.realm));
    // The cast checks nothing: `key.game` must hold the number of an lw::Flavor.
    fields.emplace_back(lw::Value("flavor"), lw::Value(lw::flavor_key(static_cast<lw::Flavor>(key.game))));
    fields.emplace_back(lw::Value("mode"), lw::Value("replan"));
    fields.emplace_back(lw::Value("keep"), lw::Value("saved"));
    return lw::value_from_table(std::move(fields));
}

// Does not look for an earlier field of the same key.
void put_plan_field(lw::Entries& fields, std::string_view key, lw::Value value) {
    fields.emplace_back(lw::Value(key), std::move(value));
}

}  // namespace hub
