#pragma once

// What the suite saved about the player's characters, read from the account file of each game
// account ("CorvaneSuite.lua" under "WTF/Account/<account>/SavedVariables" of a flavour folder):
// details written at logout or reload, bags and bank, worn gear, mail, professions, skills,
// reputation, played time and a daily gold history.
//
// Read only, and the only reader of these tables: the muster data, the character sheets, the item
// search and the planner pages all work on the records made here. Nothing is kept between calls.
// A saved file is outside input: every value is used only in the shape and range the suite writes
// it (counts finite 0..1e15, names 1..200 bytes without control bytes, lists by index from 1 up to
// the first gap); anything else is skipped without a message.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/luatext/lua_reader.h"
#include "core/platform/file_system.h"
#include "core/saved/character_id.h"
#include "core/saved/saved_file_reader.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace hub {

struct PlayedTime {
    double total = 0;       // seconds played in all
    double this_level = 0;  // seconds played at the current level (saved as "level")
    double at = 0;          // Unix time of the reading

    bool operator==(const PlayedTime&) const = default;
};

struct ProfessionLine {
    std::string name;
    std::int64_t rank = 0;
    std::int64_t max_rank = 0;

    bool operator==(const ProfessionLine&) const = default;
};

struct SkillLine {
    std::string name;
    std::int64_t rank = 0;
    std::int64_t max_rank = 0;
    std::string group;

    bool operator==(const SkillLine&) const = default;
};

struct ReputationLine {
    std::string name;
    std::int32_t standing = 0;  // 1 (Hated) to 8 (Exalted)
    // Both present or both absent.
    std::optional<std::int64_t> value;
    std::optional<std::int64_t> max;
    std::string group;

    bool operator==(const ReputationLine&) const = default;
};

struct MailRecord {
    double time = 0;                             // the last mailbox visit, 0 when not saved
    std::int64_t letters = 0;                    // letters the mailbox showed
    std::int64_t game_letters = 0;               // letters the game said there were
    std::int64_t money = 0;                      // copper waiting in letters
    std::map<std::int64_t, std::int64_t> items;  // item id to count

    bool operator==(const MailRecord&) const = default;
};

struct BagItem {
    std::int32_t slot = 0;  // 1 to 1000
    std::int64_t item_id = 0;
    std::int64_t count = 1;
    std::int32_t quality = -1;  // 0 to 100 as saved, -1 when not saved
    std::string link;           // the game's item link, possibly empty

    bool operator==(const BagItem&) const = default;
};

struct BagRecord {
    std::int64_t index = 0;  // the bag's number as saved, -100 to 100
    std::int32_t size = 0;   // slots, 0 when not saved or out of range
    std::int32_t family = 0;
    std::vector<BagItem> items;  // by slot

    bool operator==(const BagRecord&) const = default;
};

struct GoldPoint {
    std::int64_t day = 0;  // whole days since 1970-01-01, as the suite saves it
    std::int64_t copper = 0;

    bool operator==(const GoldPoint&) const = default;
};

struct CharacterRecord {
    lw::CharacterId id;       // its realm is the realm key as saved; empty for a guide entry without one
    std::string label;        // the name, with the realm in brackets when that tells something
    std::string shown_realm;  // the realm the label shows, or empty
    bool has_details = false;
    bool has_inventory = false;
    bool has_guide = false;
    std::string faction;
    std::string race;
    std::string race_file;
    std::string class_name;
    std::string class_file;
    std::optional<std::int64_t> level;
    std::optional<std::int64_t> xp;
    std::optional<std::int64_t> xp_max;
    std::optional<std::int64_t> rested;
    std::optional<bool> resting;
    std::string zone;
    std::string subzone;
    std::string hearth;
    std::string spec;
    std::optional<std::int64_t> item_level;
    std::optional<std::int64_t> money;  // copper
    std::optional<PlayedTime> played;
    std::vector<ProfessionLine> primary_professions;
    std::vector<ProfessionLine> secondary_professions;
    std::map<std::int32_t, std::string> gear;  // slot 0..30 to item link
    bool has_skills = false;
    bool has_reputation = false;
    bool has_professions = false;
    std::vector<SkillLine> skills;
    std::vector<ReputationLine> reputations;
    std::optional<MailRecord> mail;
    std::vector<BagRecord> bags;  // by index
    std::vector<BagRecord> bank;  // by index
    double last_seen = 0;         // the newest of the details, the inventory and the guide's sighting
    double details_time = 0;
    double inventory_time = 0;
    double bank_seen = 0;                 // 0: the bank was never seen
    std::vector<GoldPoint> gold_history;  // by day

    bool operator==(const CharacterRecord&) const = default;
};

struct AccountFileRead {
    std::int32_t code = 0;  // the saved-file reader's codes, 0 meaning read; 5 also for a file of the wrong kind
    std::string message;    // empty on success
    std::vector<CharacterRecord> characters;
};

struct SavedReadLimits {
    std::uint64_t max_bytes = lw::saved_file_max_bytes;  // 32 MiB
    std::int32_t attempts = lw::saved_file_attempts;
    lw::LuaLimits limits = lw::lua_file_limits;
};

// Saved counts are each at most 1e15, but a file may hold millions of them, so every sum of them
// stops at the largest 64-bit value instead of overflowing.
std::int64_t saturating_add(std::int64_t a, std::int64_t b);

// The value rules for saved tables.
std::string string_or_empty(const lw::Value* value);
// A finite number from 0 to 1e15, truncated toward zero.
std::optional<std::int64_t> optional_whole(const lw::Value* value);
// As optional_whole, held as a double; 0 when absent.
double number_or_zero(const lw::Value* value);
// A finite integral number of magnitude at most 1e15, or a string of 1 to 15 digits.
std::optional<std::int64_t> whole_number_of(const lw::Value& key);
// 1 to 200 bytes, none below 32 and none 127.
bool is_text_line(std::string_view text);

// Every character of every account file of the flavour, file after file, each file's characters by
// realm and name. A file that cannot be read adds "<full path>: <message>" to `errors` when given.
std::vector<CharacterRecord> read_all_characters(lw::IFileSystem* fs, const lw::WowFlavor& flavour,
                                                 std::vector<std::string>* errors);
// One current-name account file; every character is tagged with its flavour folder name and account.
AccountFileRead read_account_file(lw::IFileSystem* fs, const lw::SavedVarsFile& file, const SavedReadLimits& limits);
// The characters of the suite's tables in the file at the path.
AccountFileRead read_suite_tables(lw::IFileSystem* fs, const std::string& path, const SavedReadLimits& limits);
// The part that needs no files; either table may be null. By realm, then name (bytewise).
std::vector<CharacterRecord> characters_from_tables(const lw::Value* suite_db, const lw::Value* guide_db);

// The steps of characters_from_tables, open for tests and other readers.
using CharacterMap = std::map<std::pair<std::string, std::string>, CharacterRecord>;
// Null for an unusable name or realm, and for a new character once the map holds 2000.
CharacterRecord* find_or_add_character(CharacterMap& characters, std::string_view realm, std::string_view name);
void read_character(CharacterRecord& record, const lw::Table& table);
void read_bags(CharacterRecord& record, const lw::Table& table);
void add_gold_points(CharacterMap& characters, std::string_view realm, std::string_view name,
                     const lw::Value& sequence);
std::vector<BagRecord> read_bag_list(const lw::Value& value);
std::optional<BagRecord> read_bag(std::int64_t index, const lw::Value& value);
std::vector<ProfessionLine> read_profession_lines(const lw::Value* value);
std::vector<SkillLine> read_skill_lines(const lw::Value& value);
std::vector<ReputationLine> read_reputation_lines(const lw::Value& value);

// The item id after the first "item:" that is followed by a non-zero number; 0 when none.
std::int64_t item_id_from_link(std::string_view link);
// The text between the first '[' and the next ']'; empty when there is none.
std::string item_name_from_link(std::string_view link);

}  // namespace hub
