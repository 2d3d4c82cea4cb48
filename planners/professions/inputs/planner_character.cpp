/*
 * Gathers what the planner needs to know about one character from two saved files.
 * read_planner_character picks the files, reads them and hands their tables to read_known_recipes,
 * which fills one PlannerCharacter from whichever tables it gets. The per-character table gives
 * known recipes, specialisation and mining; the account table gives the observed skill colours.
 * Each table found also sets its own file-read flag, so an empty result can be told from a file
 * that was not there.
 */
#include "planners/professions/inputs/planner_character.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/saved/saved_file_reader.h"

namespace hub {
namespace {

constexpr std::string_view character_table_name = "CorvaneSuiteCharDB";
constexpr std::string_view account_table_name = "CorvaneSuiteDB";

// The value at table[field][profession], or null.
const lw::Value* profession_entry(const lw::Value& table, std::string_view field, std::string_view profession) {
    // The field holds one sub-table per profession, so knownRecipes is looked up first by field
    // and then by profession name. The entry found can be of any kind, which is why callers test
    // it before use.
    const lw::Value* by_profession = lw::table_field_table(table, field);
    if (by_profession == nullptr) return nullptr;
    return lw::table_get(*by_profession->as_table(), profession);
}

bool is_recipe_name(const lw::Value& key) {
    return key.is_string() && key.as_string().size() <= planner_recipe_name_max_bytes;
}

// The game saves false for a recipe it once listed and no longer does.
bool is_known_mark(const lw::Value& value) { return !value.is_nil() && !(value.is_bool() && !value.as_bool()); }

// A missing, non-numeric or out-of-range colour gives nullopt, not 0, so the caller can tell "not
// seen" from a real number.
std::optional<int> colour_of(const lw::Table& observed, std::string_view field) {
    const lw::Value* value = lw::table_get(observed, field);
    if (value == nullptr || !value->is_number()) return std::nullopt;
    const double x = value->as_number();
    // NaN fails both comparisons.
    if (!(x >= -planner_colour_limit && x <= planner_colour_limit)) return std::nullopt;
    // The limit test above has to come first: within 100000 either way the rounded value fits an
    // int, while converting a larger double could be undefined.
    return static_cast<int>(std::round(x));
}

void read_character_table(PlannerCharacter& out, const lw::Value& table, std::string_view profession) {
    out.character_file_read = true;
    if (const lw::Value* known = profession_entry(table, "knownRecipes", profession); known && known->is_table()) {
        for (const lw::Entry& entry : known->as_table()->entries) {
            if (is_recipe_name(entry.first) && is_known_mark(entry.second))
                out.known_recipes.insert(entry.first.to_string());
        }
    }
    if (const lw::Value* spec = profession_entry(table, "profSpec", profession);
        spec && spec->is_string() && spec->as_string().size() <= planner_specialisation_max_bytes) {
        out.specialisation = spec->to_string();
    }
    if (const lw::Value* professions = lw::table_field_table(table, "professions")) {
        // Mining is looked for in both lists whatever profession was asked for, so has_mining does
        // not depend on that argument.
        for (const std::string_view list_name : {"primary", "secondary"}) {
            const lw::Value* list = lw::table_field_table(*professions, list_name);
            if (list == nullptr) continue;
            for (const lw::Entry& entry : list->as_table()->entries) {
                if (entry.second.is_string() && entry.second.as_string() == "Mining") out.has_mining = true;
            }
        }
    }
}

void read_account_table(PlannerCharacter& out, const lw::Value& table, std::string_view profession) {
    out.account_file_read = true;
    const lw::Value* observations = profession_entry(table, "tradeObservations", profession);
    if (observations == nullptr || !observations->is_table()) return;
    for (const lw::Entry& entry : observations->as_table()->entries) {
        if (!is_recipe_name(entry.first) || !entry.second.is_table()) continue;
        const lw::Table& observed = *entry.second.as_table();
        RecipeColours colours;
        colours.learn = colour_of(observed, "learn");
        colours.yellow = colour_of(observed, "yellow");
        colours.green = colour_of(observed, "green");
        colours.grey = colour_of(observed, "grey");
        // An entry with no usable colour is left out, so each name in the map has at least one. A
        // partly read entry keeps what it has and leaves the rest unset.
        if (colours.learn || colours.yellow || colours.green || colours.grey)
            out.colours[entry.first.to_string()] = colours;
    }
}

}  // namespace

// The two tables are handled independently, so one that is null or no table costs only its own
// part.
PlannerCharacter read_known_recipes(const lw::Value* character_table, const lw::Value* account_table,
                                    std::string_view profession) {
    PlannerCharacter out;
    if (character_table != nullptr && character_table->is_table())
        read_character_table(out, *character_table, profession);
    if (account_table != nullptr && account_table->is_table()) read_account_table(out, *account_table, profession);
    return out;
}

PlannerCharacter read_planner_character(lw::IFileSystem& fs, const lw::WowFlavor& flavour,
                                        const CharacterRecord& character, std::string_view profession) {
    std::optional<lw::SavedVarsFile> character_file;
    std::optional<lw::SavedVarsFile> account_file;
    // Counts the files that carry the character's name. If it ends above 1, character_file is
    // certainly set, which the check after the loop relies on when it reads its realm.
    int same_name = 0;
    for (lw::SavedVarsFile& file : lw::find_saved_vars_files(fs, flavour)) {
        // The account must match first, since the same character name can exist under several
        // accounts.
        if (file.legacy || file.account != character.id.account) continue;
        if (file.scope != 1) {
            account_file = std::move(file);
        } else if (file.character == character.id.name) {
            ++same_name;
            // The first file of the name is kept until one from the character's own realm replaces
            // it. With files from realms A, B and C and a character on B, A is taken, B replaces
            // it and C is passed over.
            if (!character_file || file.realm == character.id.realm) character_file = std::move(file);
        }
    }
    // A realm folder may not spell the realm as the suite saved it, so a single file of the name is
    // taken wherever it lies; of several, only the one on the character's own realm is its own.
    if (same_name > 1 && character_file->realm != character.id.realm) character_file.reset();

    lw::SavedFileReader reader{&fs};
    reader.keep_text = false;
    // Both reads are declared outside the blocks below so that they live until the last call,
    // which uses the table pointers obtained from them.
    lw::SavedRead character_read;
    lw::SavedRead account_read;
    const lw::Value* character_table = nullptr;
    const lw::Value* account_table = nullptr;
    if (character_file) {
        character_read = reader.read(character_file->path_on_disk(&fs));
        character_table = character_read.table(character_table_name);
    }
    if (account_file) {
        account_read = reader.read(account_file->path_on_disk(&fs));
        account_table = account_read.table(account_table_name);
    }
    return read_known_recipes(character_table, account_table, profession);
}

}  // namespace hub
