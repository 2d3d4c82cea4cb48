/*
 * Reads the saved files of one game flavour into a flat list of characters. read_all_characters
 * picks the files, read_account_file stamps the records with flavour and account,
 * read_suite_tables loads the tables, and characters_from_tables gathers the records in a map
 * keyed by realm and name. Its passes run in a fixed order, details, inventory, gold, guide,
 * because later ones fill gaps or compare times with what earlier ones stored. Values of a wrong
 * type or out of range are skipped or replaced by a default, so one bad entry does not fail the
 * file.
 */
#include "hub/account/account_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hub/account/account_texts.h"

namespace hub {
namespace {

// Below 2^53, so a double holds every whole number up to it exactly, and the casts to int64 cannot
// overflow.
constexpr double max_count = 1e15;
// One file may name more characters than anyone plays; the rest are dropped to bound the work.
constexpr std::size_t max_characters = 2000;
// These caps also set the memory list_entries takes: it allocates one pointer per allowed index on
// each call, even for an empty table.
constexpr std::int64_t max_professions = 50;
constexpr std::int64_t max_skills = 500;
constexpr std::int64_t max_reputations = 1000;

const lw::Value* field(const lw::Table& table, std::string_view key) { return lw::table_get(table, key); }
const lw::Value* index_field(const lw::Table& table, std::int64_t index) {
    return lw::table_get_index(table, static_cast<double>(index));
}

// A number in 1..1e15, truncated; the shape of item ids and stack counts.
std::optional<std::int64_t> positive_count(const lw::Value* value) {
    // The range is checked before truncation: 2.9 gives 2, but 0.9 is below 1 and gives nothing.
    if (value == nullptr || !value->is_number()) return std::nullopt;
    const double x = value->as_number();
    if (!std::isfinite(x) || x < 1 || x > max_count) return std::nullopt;
    return static_cast<std::int64_t>(x);
}

std::optional<std::int64_t> whole_number_key(const lw::Value& key) {
    // Bag numbers, slots, gear slots and standings are written by the game as numbers, never as text.
    if (!key.is_number()) return std::nullopt;
    // A fraction is refused here, not truncated: a key of 3.5 names no slot.
    return whole_number_of(key);
}

// For the optional heading of a line: a bad one becomes empty and the line that carries it is
// kept.
std::string text_line_or_empty(const lw::Value* value) {
    std::string text = string_or_empty(value);
    return is_text_line(text) ? text : std::string();
}

// An empty realm passes, unlike in is_text_line, because a guide entry may yield no realm and
// still names a character. Bytes are compared unsigned, so those of UTF-8 letters, 128 and up, are
// not mistaken for control characters. The limit of 200 counts bytes, not letters.
bool is_realm_name(std::string_view realm) {
    if (realm.size() > 200) return false;
    return std::none_of(realm.begin(), realm.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 32 || byte == 127;
    });
}

// The entries at 1, 2, 3 and on up to the first missing index, at most `limit` of them. Found in
// one pass over the table: a lookup per index would scan a crafted table of a million entries once
// for every index.
std::vector<const lw::Value*> list_entries(const lw::Table& table, std::int64_t limit) {
    std::vector<const lw::Value*> at(static_cast<std::size_t>(limit), nullptr);
    for (const lw::Entry& entry : table.entries) {
        if (!entry.first.is_number()) continue;
        const double x = entry.first.as_number();
        // The negated range also refuses NaN, for which both comparisons are false, before the
        // cast to an index below.
        if (!(x >= 1 && x <= static_cast<double>(limit)) || std::trunc(x) != x) continue;
        const lw::Value*& slot = at[static_cast<std::size_t>(x) - 1];
        // When two entries carry the same index, the first one in the table wins.
        if (slot == nullptr) slot = &entry.second;
    }
    std::vector<const lw::Value*> list;
    // Keys 1, 2 and 4 give two values: the gap at 3 ends the list.
    for (const lw::Value* value : at) {
        if (value == nullptr) break;
        list.push_back(value);
    }
    return list;
}

// Calls `each` for every string-keyed table entry of a table value.
template <typename F>
void for_each_named_table(const lw::Value* value, F&& each) {
    const lw::Table* table = value != nullptr ? value->as_table() : nullptr;
    if (table == nullptr) return;
    for (const lw::Entry& entry : table->entries) {
        if (!entry.first.is_string() || !entry.second.is_table()) continue;
        // The value goes along with its table because callers that descend one level further pass
        // it to this function again, and it takes a value.
        each(entry.first.as_string(), *entry.second.as_table(), entry.second);
    }
}

// An empty second key means a single step. A missing step or one that is not a table gives null,
// which for_each_named_table takes as nothing to do, so the callers chain the two without checks
// between.
const lw::Value* path_value(const lw::Value* value, std::string_view first, std::string_view second = {}) {
    const lw::Table* table = value != nullptr ? value->as_table() : nullptr;
    if (table == nullptr) return nullptr;
    const lw::Value* inner = field(*table, first);
    if (second.empty() || inner == nullptr) return inner;
    const lw::Table* inner_table = inner->as_table();
    return inner_table != nullptr ? field(*inner_table, second) : nullptr;
}

}  // namespace

// The builtin reports overflow where a plain signed addition would be undefined. A sum overflows
// only when both numbers have the same sign, so the sign of b alone tells which end to clamp to.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Missing, of another type and saved as empty all look the same to the caller, which is what the
// "fill only when empty" steps build on.
std::string string_or_empty(const lw::Value* value) {
    return value != nullptr && value->is_string() ? value->to_string() : std::string();
}

// Accepts 0, unlike positive_count, and truncates: 12.7 gives 12. A negative or oversized number
// gives nothing instead of being clamped.
std::optional<std::int64_t> optional_whole(const lw::Value* value) {
    if (value == nullptr || !value->is_number()) return std::nullopt;
    const double x = value->as_number();
    if (!std::isfinite(x) || x < 0 || x > max_count) return std::nullopt;
    return static_cast<std::int64_t>(x);
}

// Times are read through this. A missing or unusable one becomes 0, which can never raise
// last_seen in a std::max.
double number_or_zero(const lw::Value* value) {
    const std::optional<std::int64_t> whole = optional_whole(value);
    return whole ? static_cast<double>(*whole) : 0.0;
}

std::optional<std::int64_t> whole_number_of(const lw::Value& key) {
    if (key.is_number()) {
        const double x = key.as_number();
        // Negative whole numbers pass, which the bag numbers below 0 rely on; callers that need a
        // positive id check for it themselves.
        if (!std::isfinite(x) || std::trunc(x) != x || std::fabs(x) > max_count) return std::nullopt;
        return static_cast<std::int64_t>(x);
    }
    if (key.is_string()) {
        const std::string_view text = key.as_string();
        // Fifteen digits stay below 1e15, the bound for numbers, so the sum below cannot overflow.
        // "0042" gives 42; a sign, a space or a decimal point gives nothing.
        if (text.empty() || text.size() > 15) return std::nullopt;
        std::int64_t n = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        return n;
    }
    return std::nullopt;
}

bool is_text_line(std::string_view text) { return !text.empty() && is_realm_name(text); }

// A file that fails adds one line to errors, when that is given, and the other files are still
// read. A null fs gives an empty list and no error. Records are merged within one file only, so
// the same realm and name under two accounts gives two records.
std::vector<CharacterRecord> read_all_characters(lw::IFileSystem* fs, const lw::WowFlavor& flavour,
                                                 std::vector<std::string>* errors) {
    std::vector<CharacterRecord> all;
    if (fs == nullptr) return all;
    const SavedReadLimits limits;
    for (const lw::SavedVarsFile& file : lw::find_saved_vars_files(*fs, flavour)) {
        // read_account_file would refuse these with code 5; passing over them first keeps them out
        // of errors.
        if (file.scope == 1 || file.legacy) continue;
        AccountFileRead read = read_account_file(fs, file, limits);
        if (read.code != 0) {
            if (errors != nullptr) errors->push_back(file.path_on_disk(fs) + ": " + read.message);
            continue;
        }
        for (CharacterRecord& record : read.characters)
            all.push_back(std::move(record));
    }
    return all;
}

// Flavour and account come from the file's description, not from its contents. After a failed read
// there are no characters to stamp, and the code and message go to the caller unchanged.
AccountFileRead read_account_file(lw::IFileSystem* fs, const lw::SavedVarsFile& file, const SavedReadLimits& limits) {
    if (!file.is_valid() || file.scope == 1 || file.legacy) {
        AccountFileRead refused;
        refused.code = 5;
        refused.message = "not a Corvane Zovor account file";
        return refused;
    }
    AccountFileRead read = read_suite_tables(fs, file.path_on_disk(fs), limits);
    const std::string flavour = lw::flavor_folder_name(file.flavor);
    for (CharacterRecord& record : read.characters) {
        record.id.flavor = flavour;
        record.id.account = file.account;
    }
    return read;
}

// Works from a bare path, so the ids it returns still lack flavour and account. When the code is
// not 0 the list is empty and the message is never empty, as a fixed text replaces a blank one.
AccountFileRead read_suite_tables(lw::IFileSystem* fs, const std::string& path, const SavedReadLimits& limits) {
    lw::SavedFileReader reader;
    reader.fs = fs;
    reader.max_bytes = limits.max_bytes;
    reader.attempts = limits.attempts;
    reader.limits = limits.limits;
    reader.keep_text = false;  // only the tables are read
    const lw::SavedRead saved = reader.read(path);
    AccountFileRead read;
    read.code = saved.code;
    if (saved.code != 0) {
        read.message = saved.message.empty() ? "the saved file could not be read" : saved.message;
        return read;
    }
    read.characters = characters_from_tables(saved.table("CorvaneSuiteDB"), saved.table("CorvaneGuideDB"));
    return read;
}

// Either table may be null; its passes then add nothing. The map lives only for this call, and its
// records are moved into the returned list at the end.
std::vector<CharacterRecord> characters_from_tables(const lw::Value* suite_db, const lw::Value* guide_db) {
    CharacterMap characters;

    // The layout is realm, then name, then details. A refused name or a full map gives a null
    // record, and that entry is skipped.
    for_each_named_table(path_value(suite_db, "alts", "realms"), [&](std::string_view realm, const lw::Table&,
                                                                     const lw::Value& realm_value) {
        for_each_named_table(&realm_value, [&](std::string_view name, const lw::Table& table, const lw::Value&) {
            if (CharacterRecord* record = find_or_add_character(characters, realm, name))
                read_character(*record, table);
        });
    });

    // Runs after the details, so that read_bags can compare its time with theirs and fill only
    // what they left blank. A character found only here still gets a record.
    for_each_named_table(
        path_value(suite_db, "inventory"), [&](std::string_view realm, const lw::Table&, const lw::Value& realm_value) {
            for_each_named_table(&realm_value, [&](std::string_view name, const lw::Table& table, const lw::Value&) {
                if (CharacterRecord* record = find_or_add_character(characters, realm, name)) read_bags(*record, table);
            });
        });

    // Has to follow both passes above: add_gold_points looks characters up and never creates one,
    // so points of a character unknown by now are dropped. That includes characters only the guide
    // knows.
    for_each_named_table(path_value(suite_db, "musterGold", "chars"), [&](std::string_view realm, const lw::Table&,
                                                                          const lw::Value& realm_value) {
        for_each_named_table(&realm_value, [&](std::string_view name, const lw::Table&, const lw::Value& points) {
            add_gold_points(characters, realm, name, points);
        });
    });

    for_each_named_table(path_value(guide_db, "alts", "chars"),
                         [&](std::string_view key, const lw::Table& table, const lw::Value&) {
                             // The guide keys its characters "Name-Realm" and keeps the bare name beside it.
                             const std::string saved_name = string_or_empty(field(table, "name"));
                             std::string_view name = key;
                             std::string_view realm;
                             // The key is cut at the saved name, not at a dash, so dashes inside
                             // the realm survive: "Anna-Stone-Hill" with the name "Anna" gives
                             // "Stone-Hill". Without a saved name the whole key becomes the name;
                             // in that case, and when the key does not begin with the saved name
                             // and a dash, the realm stays empty.
                             if (!saved_name.empty()) {
                                 name = saved_name;
                                 if (key.size() > saved_name.size() && key.substr(0, saved_name.size()) == saved_name &&
                                     key[saved_name.size()] == '-') {
                                     realm = key.substr(saved_name.size() + 1);
                                 }
                             }
                             // The guide joins a suite record only when realm and name match byte
                             // for byte; otherwise its entry becomes a record of its own.
                             CharacterRecord* record = find_or_add_character(characters, realm, name);
                             if (record == nullptr) return;
                             record->has_guide = true;
                             // The suite's faction takes precedence, and the guide's time can only
                             // move last_seen forward.
                             if (record->faction.empty()) record->faction = string_or_empty(field(table, "faction"));
                             record->last_seen = std::max(record->last_seen, number_or_zero(field(table, "seen")));
                         });

    std::vector<CharacterRecord> out;
    out.reserve(characters.size());
    for (auto& [key, record] : characters)
        out.push_back(std::move(record));
    return out;
}

// Null when the name is empty, either text is too long or holds control characters, or the map is
// full. The returned pointer leads into the map, so what callers write through it ends up in the
// result.
CharacterRecord* find_or_add_character(CharacterMap& characters, std::string_view realm, std::string_view name) {
    if (!is_text_line(name) || !is_realm_name(realm)) return nullptr;
    std::pair<std::string, std::string> key{std::string(realm), std::string(name)};
    if (auto found = characters.find(key); found != characters.end()) return &found->second;
    // Checked after the lookup: at the limit, characters already known are still found and
    // updated, and only new ones are refused.
    if (characters.size() >= max_characters) return nullptr;
    CharacterRecord record;
    // The id copies the key's texts here because the key itself is moved into the map below.
    record.id.realm = key.first;
    record.id.name = key.second;
    record.label = account_label(name, realm);
    record.shown_realm = account_label_qualifier(name, realm);
    return &characters.emplace(std::move(key), std::move(record)).first->second;
}

// Overwrites the text and number fields instead of merging them, so it has to run before the
// passes that fill gaps. has_details is set even when every field is missing.
void read_character(CharacterRecord& record, const lw::Table& table) {
    record.has_details = true;
    record.faction = string_or_empty(field(table, "faction"));
    record.race = string_or_empty(field(table, "race"));
    record.race_file = string_or_empty(field(table, "raceFile"));
    record.class_name = string_or_empty(field(table, "class"));
    record.class_file = string_or_empty(field(table, "classFile"));
    record.zone = string_or_empty(field(table, "zone"));
    record.subzone = string_or_empty(field(table, "sub"));
    record.hearth = string_or_empty(field(table, "hearth"));
    record.spec = string_or_empty(field(table, "spec"));

    // These stay optional so that a saved 0, such as no money, can be told from a value that was
    // not saved.
    record.level = optional_whole(field(table, "level"));
    record.xp = optional_whole(field(table, "xp"));
    record.xp_max = optional_whole(field(table, "xpMax"));
    record.rested = optional_whole(field(table, "rested"));
    record.item_level = optional_whole(field(table, "ilvl"));
    record.money = optional_whole(field(table, "money"));
    if (const lw::Value* resting = field(table, "resting"); resting != nullptr && resting->is_bool()) {
        record.resting = resting->as_bool();
    }

    record.details_time = number_or_zero(field(table, "t"));
    record.last_seen = std::max(record.last_seen, record.details_time);

    if (const lw::Value* played = field(table, "played"); played != nullptr && played->is_table()) {
        const lw::Table& t = *played->as_table();
        // Without a usable total there is no played time at all; the other two numbers merely fall
        // back to 0.
        if (const std::optional<std::int64_t> total = optional_whole(field(t, "total"))) {
            record.played = PlayedTime{static_cast<double>(*total), number_or_zero(field(t, "level")),
                                       number_or_zero(field(t, "at"))};
        }
    }

    if (const lw::Value* profs = field(table, "profs"); profs != nullptr && profs->is_table()) {
        // Set because the table exists, even when both lists come out empty: having no professions
        // differs from not having saved them. Skills and reputation below follow the same rule.
        record.has_professions = true;
        record.primary_professions = read_profession_lines(field(*profs->as_table(), "prim"));
        record.secondary_professions = read_profession_lines(field(*profs->as_table(), "sec"));
    }

    if (const lw::Value* gear = field(table, "gear"); gear != nullptr && gear->is_table()) {
        for (const lw::Entry& entry : gear->as_table()->entries) {
            const std::optional<std::int64_t> slot = whole_number_key(entry.first);
            // Slots run from 0 to 30. The link must hold an item id, but it is stored whole, so
            // its other parts remain available.
            if (!slot || *slot < 0 || *slot > 30 || !entry.second.is_string()) continue;
            if (item_id_from_link(entry.second.as_string()) <= 0) continue;
            record.gear[static_cast<std::int32_t>(*slot)] = entry.second.to_string();
        }
    }

    if (const lw::Value* skills = field(table, "skills"); skills != nullptr && skills->is_table()) {
        record.has_skills = true;
        record.skills = read_skill_lines(*skills);
    }
    if (const lw::Value* rep = field(table, "rep"); rep != nullptr && rep->is_table()) {
        record.has_reputation = true;
        record.reputations = read_reputation_lines(*rep);
    }

    if (const lw::Value* mail = field(table, "mail"); mail != nullptr && mail->is_table()) {
        const lw::Table& t = *mail->as_table();
        MailRecord box;
        box.time = number_or_zero(field(t, "t"));
        box.letters = optional_whole(field(t, "n")).value_or(0);
        // A missing total falls back to the letters counted: 3 letters without a total give 3 for
        // both.
        box.game_letters = optional_whole(field(t, "total")).value_or(box.letters);
        box.money = optional_whole(field(t, "money")).value_or(0);
        if (const lw::Value* items = field(t, "items"); items != nullptr && items->is_table()) {
            for (const lw::Entry& entry : items->as_table()->entries) {
                const std::optional<std::int64_t> id = whole_number_of(entry.first);
                const std::optional<std::int64_t> count = positive_count(&entry.second);
                // One bad entry is left out and the rest of the box is still read.
                if (!id || *id <= 0 || !count) continue;
                // The suite keys items by number and by text alike; both name one item.
                std::int64_t& held = box.items[*id];
                // A new id starts at 0, so 5 under the number 118 and 3 under the text "118" add
                // up to 8.
                held = saturating_add(held, *count);
            }
        }
        // An empty mail table still gives a box, with zero letters and money; only a missing one
        // leaves the record's mail untouched.
        record.mail = std::move(box);
    }
}

// Expects read_character to have run for this record if it has details. The inventory's "class"
// field goes to class_file, not class_name, and like the faction it is used only when the details
// gave none.
void read_bags(CharacterRecord& record, const lw::Table& table) {
    record.has_inventory = true;
    if (record.faction.empty()) record.faction = string_or_empty(field(table, "faction"));
    if (record.class_file.empty()) record.class_file = string_or_empty(field(table, "class"));
    // Stands in for missing bags or bank, since read_bag_list takes a reference and not a pointer.
    static const lw::Value nil;
    const lw::Value* bags = field(table, "bags");
    const lw::Value* bank = field(table, "bank");
    record.bags = read_bag_list(bags != nullptr ? *bags : nil);
    record.bank = read_bag_list(bank != nullptr ? *bank : nil);
    record.inventory_time = number_or_zero(field(table, "t"));
    record.bank_seen = number_or_zero(field(table, "bankSeen"));
    // last_seen still holds the details' time here: the inventory's money wins only when newer.
    if (const std::optional<std::int64_t> money = optional_whole(field(table, "money"))) {
        // With details from time 100 and an inventory from 200, the inventory's money wins; at
        // equal times the details' money stays. When the details gave none, the inventory's is
        // taken whatever its time.
        if (!record.money || record.inventory_time > record.last_seen) record.money = money;
    }
    // Must come after the choice of money: raised earlier, last_seen would never be below
    // inventory_time and newer money would be ignored.
    record.last_seen = std::max(record.last_seen, record.inventory_time);
}

void add_gold_points(CharacterMap& characters, std::string_view realm, std::string_view name,
                     const lw::Value& sequence) {
    const auto found = characters.find({std::string(realm), std::string(name)});
    // A character without a record is passed over silently, as is a value that is not a table.
    if (found == characters.end() || !sequence.is_table()) return;
    CharacterRecord& record = found->second;
    for (const lw::Entry& entry : sequence.as_table()->entries) {
        const lw::Table* point = entry.second.as_table();
        if (point == nullptr) continue;
        // A point is a pair of day and copper, at indexes 1 and 2. It is dropped when either is
        // unusable, as no default would make a true point.
        const std::optional<std::int64_t> day = optional_whole(index_field(*point, 1));
        const std::optional<std::int64_t> copper = optional_whole(index_field(*point, 2));
        if (day && copper) record.gold_history.push_back(GoldPoint{*day, *copper});
    }
    // The order of the table's entries is not relied on. Points of the same day are all kept, in
    // the order they were read.
    std::stable_sort(record.gold_history.begin(), record.gold_history.end(),
                     [](const GoldPoint& a, const GoldPoint& b) { return a.day < b.day; });
}

std::vector<BagRecord> read_bag_list(const lw::Value& value) {
    std::vector<BagRecord> bags;
    const lw::Table* table = value.as_table();
    if (table == nullptr) return bags;
    for (const lw::Entry& entry : table->entries) {
        const std::optional<std::int64_t> index = whole_number_key(entry.first);
        // Bag numbers may be negative, so the range is even on both sides of 0; numbers beyond 100
        // either way are skipped.
        if (!index || *index < -100 || *index > 100) continue;
        if (std::optional<BagRecord> bag = read_bag(*index, entry.second)) bags.push_back(std::move(*bag));
    }
    // Stable, so that two entries with the same bag number keep their order from the table.
    std::stable_sort(bags.begin(), bags.end(),
                     [](const BagRecord& a, const BagRecord& b) { return a.index < b.index; });
    return bags;
}

// Nothing is returned only when the value is not a table; a bag without items is still a bag. The
// table mixes named fields with numbered slots, and the loop passes over the named ones because
// whole_number_key refuses text keys.
std::optional<BagRecord> read_bag(std::int64_t index, const lw::Value& value) {
    const lw::Table* table = value.as_table();
    if (table == nullptr) return std::nullopt;
    BagRecord bag;
    bag.index = index;
    const std::int64_t size = optional_whole(field(*table, "size")).value_or(0);
    // Too large a size becomes 0 and is not clamped: 1000 stays, 1001 gives 0. The family is
    // treated alike, with the largest int32 as its limit so that the narrowing cast keeps the
    // value.
    bag.size = size > 1000 ? 0 : static_cast<std::int32_t>(size);
    const std::int64_t family = optional_whole(field(*table, "family")).value_or(0);
    bag.family = family > 2147483647 ? 0 : static_cast<std::int32_t>(family);
    for (const lw::Entry& entry : table->entries) {
        const std::optional<std::int64_t> slot = whole_number_key(entry.first);
        const lw::Table* item = entry.second.as_table();
        if (!slot || *slot < 1 || *slot > 1000 || item == nullptr) continue;
        const std::optional<std::int64_t> id = positive_count(index_field(*item, 1));
        // The id is the one part an item cannot do without; count, quality and link each have a
        // fallback.
        if (!id) continue;
        BagItem out;
        out.slot = static_cast<std::int32_t>(*slot);
        out.item_id = *id;
        // A missing, zero or unusable count is taken as a single item, since the slot is known to
        // hold one.
        out.count = positive_count(index_field(*item, 2)).value_or(1);
        const std::optional<std::int64_t> quality = optional_whole(index_field(*item, 3));
        // -1 means the quality is unknown, as 0 is a value of its own.
        out.quality = quality && *quality <= 100 ? static_cast<std::int32_t>(*quality) : -1;
        out.link = string_or_empty(index_field(*item, 4));
        bag.items.push_back(std::move(out));
    }
    std::stable_sort(bag.items.begin(), bag.items.end(),
                     [](const BagItem& a, const BagItem& b) { return a.slot < b.slot; });
    return bag;
}

// Lines are positional: the name at 1, then two numbers that fall back to 0. A malformed line is
// skipped and reading goes on, whereas a missing index ends the list in list_entries.
std::vector<ProfessionLine> read_profession_lines(const lw::Value* value) {
    std::vector<ProfessionLine> lines;
    const lw::Table* table = value != nullptr ? value->as_table() : nullptr;
    if (table == nullptr) return lines;
    for (const lw::Value* entry : list_entries(*table, max_professions)) {
        const lw::Table* line = entry->as_table();
        if (line == nullptr) continue;
        const lw::Value* name = index_field(*line, 1);
        if (name == nullptr || !name->is_string() || !is_text_line(name->as_string())) continue;
        lines.push_back(ProfessionLine{name->to_string(), optional_whole(index_field(*line, 2)).value_or(0),
                                       optional_whole(index_field(*line, 3)).value_or(0)});
    }
    return lines;
}

// Lines use named fields here. The rank is required, unlike a profession's numbers, while a
// missing "m" gives 0 and a missing or bad "c" gives empty text.
std::vector<SkillLine> read_skill_lines(const lw::Value& value) {
    std::vector<SkillLine> lines;
    const lw::Table* table = value.as_table();
    if (table == nullptr) return lines;
    for (const lw::Value* entry : list_entries(*table, max_skills)) {
        const lw::Table* line = entry->as_table();
        if (line == nullptr) continue;
        const std::string name = string_or_empty(field(*line, "n"));
        const std::optional<std::int64_t> rank = optional_whole(field(*line, "r"));
        if (!is_text_line(name) || !rank) continue;
        lines.push_back(SkillLine{name, *rank, optional_whole(field(*line, "m")).value_or(0),
                                  text_line_or_empty(field(*line, "c"))});
    }
    return lines;
}

// A line needs a valid name and a standing from 1 to 8; the progress numbers and the group are
// optional and never cost the line.
std::vector<ReputationLine> read_reputation_lines(const lw::Value& value) {
    std::vector<ReputationLine> lines;
    const lw::Table* table = value.as_table();
    if (table == nullptr) return lines;
    for (const lw::Value* entry : list_entries(*table, max_reputations)) {
        const lw::Table* line = entry->as_table();
        if (line == nullptr) continue;
        const std::string name = string_or_empty(field(*line, "n"));
        const lw::Value* standing_value = field(*line, "s");
        const std::int64_t standing =
            standing_value != nullptr ? whole_number_key(*standing_value).value_or(0) : 0;  // 0: no standing
        if (!is_text_line(name) || standing < 1 || standing > 8) continue;
        ReputationLine out;
        out.name = name;
        out.standing = static_cast<std::int32_t>(standing);
        const std::optional<std::int64_t> v = optional_whole(field(*line, "v"));
        const std::optional<std::int64_t> mx = optional_whole(field(*line, "mx"));
        // Value and max are stored together or not at all. 3000 of 6000 is kept; 7000 of 6000, or
        // a max of 0, leaves both unset, so a stored max can always be divided by.
        if (v && mx && *mx > 0 && *v <= *mx) {
            out.value = v;
            out.max = mx;
        }
        out.group = text_line_or_empty(field(*line, "h"));
        lines.push_back(std::move(out));
    }
    return lines;
}

// Gives the first positive id that follows "item:", or 0 when there is none: "item:1234:0" gives
// 1234. Callers treat 0 as not being an item link.
std::int64_t item_id_from_link(std::string_view link) {
    if (link.size() < 5) return 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = link.find("item:", from);
        if (at == std::string_view::npos) return 0;
        std::int64_t id = 0;
        int digits = 0;
        // Reading stops after 15 digits, which keeps the id from overflowing; a longer number is
        // cut to those digits.
        for (std::size_t i = at + 5; i < link.size() && digits < 15; ++i, ++digits) {
            const char c = link[i];
            if (c < '0' || c > '9') break;
            id = id * 10 + (c - '0');
        }
        if (digits > 0 && id > 0) return id;
        // A mark with no digits or with id 0 does not end the search: "item:0 item:25" gives 25.
        // Moving on by one character is enough to avoid finding the same mark again.
        from = at + 1;
    }
}

// Takes the text between the first "[" and the next "]", so "[Linen Cloth]" gives Linen Cloth. An
// unclosed bracket, "[]" and a text without brackets all give empty text, and a name that itself
// holds "]" ends there.
std::string item_name_from_link(std::string_view link) {
    const std::size_t open = link.find('[');
    if (open == std::string_view::npos || open + 1 >= link.size()) return {};
    const std::size_t close = link.find(']', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(link.substr(open + 1, close - open - 1));
}

}  // namespace hub
