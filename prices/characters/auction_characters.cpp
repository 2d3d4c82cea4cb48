/*
 * Collects characters from the saved tables of each account file. For every file,
 * characters_of_account walks four places in three tables and passes each find to
 * add_auction_character, which checks it and joins repeated sightings into one record. The results
 * of separate files are put one after another without being joined. Merging records from elsewhere
 * and listing the factions are separate steps that work on a finished list.
 */
#include "prices/characters/auction_characters.h"

#include <cmath>
#include <utility>

#include "core/saved/saved_file_reader.h"

namespace lw {

bool is_auction_name(std::string_view name) {
    if (name.empty() || name.size() > auction_name_max_bytes) return false;
    for (const char c : name) {
        // Where char is signed, bytes of 128 and up would be negative and fail the test below;
        // unsigned, they pass, so names with non-ASCII letters are accepted.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) return false;
    }
    return true;
}

namespace {

// Gives 0 when the value is not a table, the key is missing, or the field is not a finite number,
// so callers cannot tell these cases from a stored 0.
double finite_field(const Value& table, std::string_view key) {
    const Table* t = table.as_table();
    const Value* v = t != nullptr ? table_get(*t, key) : nullptr;
    return v != nullptr && v->is_number() && std::isfinite(v->as_number()) ? v->as_number() : 0;
}

// Calls `visit(key, value)` for each entry whose key is a string and whose value is a table.
template <typename Visit>
void each_table_entry(const Value* table, Visit visit) {
    if (table == nullptr || !table->is_table()) return;
    for (const Entry& entry : table->as_table()->entries) {
        if (entry.first.is_string() && entry.second.is_table()) visit(entry.first.as_string(), entry.second);
    }
}

// Realm tables holding character tables, as "alts.realms", "inventory" and "rec" keep them.
template <typename Read>
void each_realm_character(const Value* realms, Read read) {
    each_table_entry(realms, [&](std::string_view realm, const Value& characters) {
        each_table_entry(&characters,
                         [&](std::string_view name, const Value& character) { read(realm, name, character); });
    });
}

// The rule of add_auction_character for a character already in a list.
void refresh(AuctionCharacter& kept, std::string_view faction, double seen) {
    // A named faction replaces the kept one only if the sighting is at least as recent. With
    // "Horde" seen at 100, "Alliance" at 90 changes nothing, while at 100 it wins. An empty
    // faction never erases a known one.
    if (!faction.empty() && (kept.faction.empty() || seen >= kept.seen)) kept.faction = std::string(faction);
    kept.seen = std::max(kept.seen, seen);
}

}  // namespace

void add_auction_character(std::vector<AuctionCharacter>& list, CharacterId id, std::string_view faction, double seen) {
    // The realm may be empty, as some sources do not give it, but a name is required.
    if (!is_auction_name(id.name) || (!id.realm.empty() && !is_auction_name(id.realm))) return;
    // Any other text becomes empty, which refresh treats as no news about the faction.
    if (faction != "Alliance" && faction != "Horde") faction = {};
    // An infinite time would outrank every later sighting, so unusable times count as unknown.
    if (!std::isfinite(seen) || seen < 0) seen = 0;
    for (AuctionCharacter& kept : list) {
        if (kept.id == id) {
            refresh(kept, faction, seen);
            return;
        }
    }
    // The limit is tested after the search, so characters already in a full list are still
    // refreshed; only new ones are dropped.
    if (list.size() >= characters_per_account_file) return;
    AuctionCharacter added;
    added.id = std::move(id);
    added.faction = std::string(faction);
    added.seen = seen;
    list.push_back(std::move(added));
}

// The order of the sources matters when times are equal, because the later sighting then sets the
// faction. Missing tables are skipped one by one, so any of the three can be null.
std::vector<AuctionCharacter> characters_of_account(const Value* suite_db, const Value* guide_db,
                                                    const Value* auction_db, std::string_view flavor,
                                                    std::string_view account) {
    std::vector<AuctionCharacter> list;
    if (!is_auction_name(flavor) || !is_auction_name(account)) return list;
    const auto add = [&](std::string_view realm, std::string_view name, std::string_view faction, double seen) {
        add_auction_character(list, {std::string(flavor), std::string(account), std::string(realm), std::string(name)},
                              faction, seen);
    };

    const Value* alts = suite_db != nullptr ? table_field_table(*suite_db, "alts") : nullptr;
    each_realm_character(alts != nullptr ? table_field_table(*alts, "realms") : nullptr,
                         [&](std::string_view realm, std::string_view name, const Value& character) {
                             add(realm, name, string_field(character, "faction"), finite_field(character, "t"));
                         });
    each_realm_character(suite_db != nullptr ? table_field_table(*suite_db, "inventory") : nullptr,
                         [&](std::string_view realm, std::string_view name, const Value& character) {
                             // The inventory is read without a time. With 0 it can fill in a
                             // missing faction, but it replaces a known one only if that record's
                             // time is 0 too.
                             add(realm, name, string_field(character, "faction"), 0);
                         });
    const Value* guide_alts = guide_db != nullptr ? table_field_table(*guide_db, "alts") : nullptr;
    each_table_entry(guide_alts != nullptr ? table_field_table(*guide_alts, "chars") : nullptr,
                     [&](std::string_view key, const Value& character) {
                         const std::string name = string_field(character, "name");
                         std::string_view shown = key;
                         std::string_view realm;
                         if (!name.empty()) {
                             shown = name;
                             // The realm is cut from the key only when the key is the name, a
                             // hyphen and more: key "Mage-North" with name "Mage" gives "North".
                             // Without a name field the whole key is taken as the name and the
                             // realm stays empty.
                             if (name.size() < key.size() && key.starts_with(name) && key[name.size()] == '-')
                                 realm = key.substr(name.size() + 1);
                         }
                         add(realm, shown, string_field(character, "faction"), finite_field(character, "seen"));
                     });
    each_realm_character(auction_db != nullptr ? table_field_table(*auction_db, "rec") : nullptr,
                         [&](std::string_view realm, std::string_view name, const Value& character) {
                             add(realm, name, string_field(character, "f"), finite_field(character, "seen"));
                         });
    return list;
}

std::vector<AuctionCharacter> auction_characters(IFileSystem& fs, const WowFlavor& flavour) {
    std::vector<AuctionCharacter> all;
    const SavedFileReader reader{&fs};
    for (const SavedVarsFile& file : find_saved_vars_files(fs, flavour)) {
        if (file.scope != 0 || file.legacy) continue;
        // A file that does not read is skipped, and the others still count.
        const SavedRead read = reader.read(file.path_on_disk(&fs));
        if (read.code != saved_read_ok) continue;
        std::vector<AuctionCharacter> list =
            characters_of_account(read.table("CorvaneSuiteDB"), read.table("CorvaneGuideDB"),
                                  read.table("CorvaneSuiteAuctionDB"), flavor_folder_name(file.flavor), file.account);
        all.insert(all.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    }
    return all;
}

// Unlike add_auction_character this checks no names or factions and has no size limit. On a match
// only faction and time are taken over; the entry lists of the given record are not copied.
void merge_auction_character(std::vector<AuctionCharacter>& list, const AuctionCharacter& character) {
    for (AuctionCharacter& kept : list) {
        if (kept.id == character.id) {
            refresh(kept, character.faction, character.seen);
            return;
        }
    }
    list.push_back(character);
}

std::vector<std::string> factions_of_characters(const std::vector<AuctionCharacter>& characters) {
    std::vector<std::string> factions;
    // The outer loop fixes the order of the result, and the break keeps each faction from being
    // added twice. Characters with an empty or other faction add nothing.
    for (const char* faction : {"Alliance", "Horde"}) {
        for (const AuctionCharacter& character : characters) {
            if (character.faction == faction) {
                factions.emplace_back(faction);
                break;
            }
        }
    }
    return factions;
}

}  // namespace lw
