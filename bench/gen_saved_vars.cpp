// Writes a SavedVariables-like file of a chosen size for the reader benchmarks.
//
//   gen_saved_vars <output path> <size in MB> <seed> [account]
//
// With "account", the characters' share of the file is the suite's own account table
// (CorvaneSuiteDB: character details, bags and bank, gold history), which the Hub's account
// reader turns into its character records; the rest is as without it.
//
// The text follows the game's own layout (tab indentation, ["key"] = value, positional list
// items followed by "-- [n]") so that the reader meets the same byte patterns as on real files.
// Every string and number is drawn from a bounded vocabulary: lua5.1 compiles the whole file as
// one function, and a function may hold at most 262,143 distinct constants, so a file with
// ever-new literals could not be loaded by the peer we compare against.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_random.h"

namespace {

using bench::Random;

std::string integer_text(std::int64_t n) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

// The game writes numbers as "%.14g" does.
std::string number_text(double x) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 14).ptr);
}

std::string quoted(std::string_view raw) {
    std::string out = "\"";
    for (char c : raw) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

struct Item {
    std::string id;           // decimal text
    std::string item_string;  // quoted "i:2589"
    std::string link;         // quoted item link
    std::string name;         // quoted
};

// All literals the file may hold, already in their written form.
struct Vocabulary {
    std::vector<std::string> characters;  // quoted "Name - Realm"
    std::vector<std::string> realms;      // quoted
    std::vector<Item> items;
    std::vector<std::string> timestamps;
    std::vector<std::string> copper;
    std::vector<std::string> negatives;
    std::vector<std::string> fractions;
    std::vector<std::string> exponents;
    std::vector<std::string> notes;  // quoted, with escapes
    std::vector<std::string> factions;
    std::vector<std::string> classes;
    std::vector<std::string> sources;
};

const std::vector<std::string> syllables = {"ar", "bel", "cor", "dra", "el",  "fen", "gal", "hor", "is",  "jor",
                                            "ka", "lun", "mor", "nal", "or",  "pra", "qui", "ren", "sil", "tor",
                                            "ul", "val", "wyn", "xan", "yor", "zel", "ith", "ae",  "ond", "ruk"};
const std::vector<std::string> realm_names = {
    "Emberfall", "Stormreach", "Greyhollow",     "Ashen Vale", "Kel'Doran",   "Silverpine Reach",
    "Duskmoor",  "Thornwatch", "Frostvein",      "Highmarch",  "Brightwater", "Ironmantle",
    "Moonglade", "Runespire",  "Saltmarsh Keep", "Windrider",  "Obsidian",    "Celestine",
    "Goldshore", "Ravencrest", "Deepholm Gate",  "Starfall",   "Briarwood",   "Vel'Tharan"};
const std::vector<std::string> adjectives = {"Linen",   "Wool",   "Silk",    "Mageweave", "Heavy", "Light",
                                             "Rugged",  "Thick",  "Copper",  "Tin",       "Iron",  "Mithril",
                                             "Thorium", "Runed",  "Greater", "Lesser",    "Minor", "Major",
                                             "Ancient", "Bright", "Shadowy", "Glowing",   "Fine",  "Coarse"};
const std::vector<std::string> nouns = {"Cloth",  "Bandage", "Ore",    "Bar",    "Leather", "Hide",    "Potion",
                                        "Elixir", "Flask",   "Herb",   "Petal",  "Dust",    "Essence", "Shard",
                                        "Gem",    "Ring",    "Amulet", "Cloak",  "Boots",   "Gloves",  "Helm",
                                        "Blade",  "Staff",   "Scroll", "Fillet", "Meat",    "Spice",   "Thread"};
const std::vector<std::string> qualities = {"ff9d9d9d", "ffffffff", "ff1eff00", "ff0070dd", "ffa335ee", "ffff8000"};
const std::vector<std::string> classes = {"WARRIOR", "MAGE",   "PRIEST",  "ROGUE",  "HUNTER",
                                          "DRUID",   "SHAMAN", "WARLOCK", "PALADIN"};
const std::vector<std::string> sources = {"Auction", "Vendor", "Trade", "Mail", "COD", "Loot"};
const std::vector<std::string> note_phrases = {"Buy below 80% of market",
                                               "don't sell to \"Grimbold\" again",
                                               "path: C:\\Games\\Addons\\Backup",
                                               "restock every Tuesday",
                                               "farm route: north camp, then the ridge",
                                               "posted 3 stacks; undercut by 1c",
                                               "ask guild bank for mats",
                                               "tip: use the \"fast\" scan",
                                               "split\\merge stacks first",
                                               "check the mailbox before logging out"};

std::string make_name(Random& random) {
    std::string name;
    const std::size_t syllable_count = 2 + random.below(2);
    for (std::size_t i = 0; i < syllable_count; ++i)
        name += random.pick(syllables);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

Vocabulary make_vocabulary(Random& random) {
    Vocabulary v;
    for (const std::string& realm : realm_names)
        v.realms.push_back(quoted(realm));
    // Character keys must be unique: the game never writes a key twice in one table.
    std::set<std::string> seen;
    while (v.characters.size() < 2000) {
        std::string character = quoted(make_name(random) + " - " + random.pick(realm_names));
        if (seen.insert(character).second) v.characters.push_back(std::move(character));
    }
    for (int i = 0; i < 6000; ++i) {
        Item item;
        const std::int64_t id = 1000 + i * 37 + random.between(0, 36);
        item.id = integer_text(id);
        const std::string name = random.pick(adjectives) + " " + random.pick(nouns);
        const std::string level = integer_text(random.between(1, 70));
        // Some links carry bonus ids, as items from later content do.
        const std::string tail =
            random.chance(0.3) ? ":::1:" + integer_text(random.between(3000, 9000)) + ":::" : ":::::::";
        item.link = quoted("|c" + random.pick(qualities) + "|Hitem:" + item.id + "::::::::" + level + tail + "|h[" +
                           name + "]|h|r");
        item.item_string = quoted("i:" + item.id);
        item.name = quoted(name);
        v.items.push_back(std::move(item));
    }
    for (int i = 0; i < 30000; ++i)
        v.timestamps.push_back(integer_text(1700000000 + random.between(0, 40000000)));
    for (int i = 0; i < 30000; ++i) {
        // Spread over every magnitude from a copper coin to a full purse of 1e10.
        const double magnitude = random.unit() * 10.0;
        std::int64_t amount = 1;
        for (double m = magnitude; m >= 1; m -= 1)
            amount *= 10;
        amount += random.between(0, amount * 9);
        if (amount > 10000000000) amount = 10000000000;
        v.copper.push_back(integer_text(amount));
    }
    for (int i = 0; i < 5000; ++i) {
        v.negatives.push_back(random.chance(0.7) ? integer_text(-random.between(1, 5000000))
                                                 : number_text(-random.unit() * 1000.0));
    }
    v.fractions = {"0.5", "0.25", "0.75", "0.1", "0.85", "1.5"};
    for (int i = 0; i < 20000; ++i)
        v.fractions.push_back(number_text(random.unit() * std::pow(10.0, random.below(6))));
    for (int i = 0; i < 500; ++i) {
        const double mantissa = 1.0 + static_cast<double>(random.below(90)) / 10.0;
        const int exponent = static_cast<int>(random.between(-9, -5));
        v.exponents.push_back(number_text(mantissa * std::pow(10.0, exponent)));
    }
    for (int i = 0; i < 2000; ++i) {
        std::string note;
        const std::size_t lines = 1 + random.below(6);
        for (std::size_t line = 0; line < lines; ++line) {
            if (line > 0) note += '\n';
            const std::size_t phrases = 1 + random.below(4);
            for (std::size_t p = 0; p < phrases; ++p) {
                if (p > 0) note += "; ";
                note += random.pick(note_phrases);
            }
        }
        v.notes.push_back(quoted(note));
    }
    for (const std::string& word : classes)
        v.classes.push_back(quoted(word));
    for (const std::string& word : sources)
        v.sources.push_back(quoted(word));
    for (const char* word : {"Alliance", "Horde"})
        v.factions.push_back(quoted(word));
    return v;
}

// Writes indented lines and keeps the "-- [n]" counters of the open lists.
class Writer {
public:
    Writer(std::FILE* file, Random& random, const Vocabulary& vocabulary)
        : file_(file), random_(random), v_(vocabulary) {}

    std::uint64_t written() const { return flushed_ + buffer_.size(); }
    Random& random() { return random_; }
    const Vocabulary& vocabulary() const { return v_; }

    void open_top(std::string_view name) {
        buffer_ += name;
        buffer_ += " = {\n";
        open_.push_back(0);
    }
    void close_top() {
        open_.pop_back();
        buffer_ += "}\n";
        flush_if_full();
    }
    void open_keyed(std::string_view quoted_key) {
        indent();
        buffer_ += '[';
        buffer_ += quoted_key;
        buffer_ += "] = {\n";
        open_.push_back(0);
    }
    void open_keyed_number(std::string_view number) { open_keyed(number); }
    void open_positional() {
        indent();
        buffer_ += "{\n";
        open_.push_back(0);
    }
    // `positional` tells whether this table is an item of its parent's list.
    void close(bool positional) {
        open_.pop_back();
        indent();
        buffer_ += '}';
        end_item(positional);
    }
    void field(std::string_view quoted_key, std::string_view value) {
        indent();
        buffer_ += '[';
        buffer_ += quoted_key;
        buffer_ += "] = ";
        buffer_ += value;
        buffer_ += ",\n";
        flush_if_full();
    }
    void field_number(std::string_view number_key, std::string_view value) { field(number_key, value); }
    void item(std::string_view value) {
        indent();
        buffer_ += value;
        end_item(true);
    }
    void finish() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        flushed_ += buffer_.size();
        buffer_.clear();
    }

private:
    void indent() { buffer_.append(open_.size(), '\t'); }
    void end_item(bool positional) {
        if (positional) {
            buffer_ += ", -- [";
            buffer_ += integer_text(++open_.back());
            buffer_ += "]\n";
        } else {
            buffer_ += ",\n";
        }
        flush_if_full();
    }
    void flush_if_full() {
        if (buffer_.size() >= (1u << 20)) finish();
    }

    std::FILE* file_;
    Random& random_;
    const Vocabulary& v_;
    std::string buffer_;
    std::uint64_t flushed_ = 0;
    std::vector<std::uint64_t> open_;  // items written so far in each open table
};

std::string key(std::string_view name) { return quoted(name); }

void write_settings(Writer& w) {
    Random& r = w.random();
    const Vocabulary& v = w.vocabulary();
    w.open_top("CorvaneSettingsDB");
    w.open_keyed(key("profileKeys"));
    for (int i = 0; i < 200; ++i)
        w.field(v.characters[static_cast<std::size_t>(i)], key("Default"));
    w.close(false);
    w.open_keyed(key("profiles"));
    w.open_keyed(key("Default"));
    w.field(key("scale"), "0.85");
    w.field(key("alpha"), "1");
    w.field(key("locked"), "true");
    w.field(key("showMinimap"), "false");
    w.field(key("undercut"), "1");
    w.field(key("postDuration"), "48");
    w.field(key("fadeTime"), "1e-05");
    w.field(key("offsetX"), "-12.5");
    w.open_keyed(key("position"));
    w.item(key("CENTER"));
    w.item("0");
    w.item("-120.345678901234");
    w.close(false);
    w.open_keyed(key("columns"));
    for (int i = 0; i < 12; ++i) {
        w.open_positional();
        w.field(key("width"), integer_text(r.between(40, 300)));
        w.field(key("visible"), r.chance(0.8) ? "true" : "false");
        w.field(key("sort"), r.chance(0.5) ? key("asc") : key("desc"));
        w.close(true);
    }
    w.close(false);
    w.close(false);
    w.close(false);
    w.field(key("dbVersion"), "12");
    w.close_top();
}

void write_item_stack(Writer& w, bool positional_slot, const std::string& slot) {
    Random& r = w.random();
    const Item& item = r.pick(w.vocabulary().items);
    if (positional_slot) {
        w.open_positional();
    } else {
        w.open_keyed(slot);
    }
    w.field(key("link"), item.link);
    w.field(key("count"), integer_text(r.between(1, 200)));
    if (r.chance(0.3)) w.field(key("durability"), r.pick(w.vocabulary().fractions));
    if (r.chance(0.2)) w.field(key("soulbound"), r.chance(0.5) ? "true" : "false");
    w.close(positional_slot);
}

// realm -> faction -> characters -> "Name - Realm" -> containers -> bag -> slots -> item: eight levels.
void write_characters(Writer& w, std::uint64_t budget) {
    Random& r = w.random();
    const Vocabulary& v = w.vocabulary();
    const std::uint64_t stop = w.written() + budget;
    w.open_top("CorvaneCharactersDB");
    std::size_t next_character = 0;
    std::size_t round = 0;
    while (w.written() < stop) {
        // Each realm table holds its own run of characters, so no key repeats within a table.
        const std::string realm = round < v.realms.size()
                                      ? v.realms[round]
                                      : quoted("Realm " + integer_text(static_cast<std::int64_t>(round)));
        ++round;
        w.open_keyed(realm);
        w.open_keyed(key("Alliance"));
        w.field(key("lastScan"), r.pick(v.timestamps));
        w.open_keyed(key("characters"));
        for (int c = 0; c < 40 && w.written() < stop; ++c) {
            w.open_keyed(v.characters[next_character++ % v.characters.size()]);
            w.field(key("class"), r.pick(v.classes));
            w.field(key("faction"), r.pick(v.factions));
            w.field(key("level"), integer_text(r.between(1, 70)));
            w.field(key("money"), r.pick(v.copper));
            w.field(key("lastLogin"), r.pick(v.timestamps));
            w.field(key("played"), integer_text(r.between(100, 9000000)));
            w.field(key("xpRate"), r.pick(v.fractions));
            w.field(key("restBonus"), r.chance(0.5) ? r.pick(v.exponents) : r.pick(v.negatives));
            w.field(key("isMain"), r.chance(0.1) ? "true" : "false");
            if (r.chance(0.3)) w.field(key("note"), r.pick(v.notes));
            w.open_keyed(key("containers"));
            const int bags = static_cast<int>(r.between(2, 6));
            for (int b = 0; b < bags; ++b) {
                w.open_positional();
                w.field(key("size"), integer_text(r.between(12, 36)));
                w.open_keyed(key("slots"));
                const int slots = static_cast<int>(r.between(4, 30));
                for (int s = 0; s < slots; ++s)
                    write_item_stack(w, true, {});
                w.close(false);
                w.close(true);
            }
            w.close(false);
            w.open_keyed(key("currencies"));
            for (int k = 0; k < 6; ++k)
                w.field_number(integer_text(1000 + k * 17), integer_text(r.between(0, 5000)));
            w.close(false);
            w.open_keyed(key("recentGold"));
            const int days = static_cast<int>(r.between(3, 20));
            for (int d = 0; d < days; ++d)
                w.item(r.pick(v.copper));
            w.close(false);
            w.close(false);
        }
        w.close(false);
        w.close(false);
        w.close(false);
    }
    w.close_top();
}

// The suite's account table as the Hub reads it: alts.realms.<realm>.<name> details,
// inventory.<realm>.<name> bags and bank, musterGold.chars.<realm>.<name> gold points.
void write_suite_account(Writer& w, std::uint64_t budget) {
    Random& r = w.random();
    const Vocabulary& v = w.vocabulary();
    // Realm after realm, a run of characters each; three passes over the same runs.
    const std::size_t per_realm = 12;
    auto bare_name = [&](std::size_t n) {
        std::string name = syllables[n % syllables.size()] + syllables[(n / syllables.size()) % syllables.size()];
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        return quoted(name +
                      (n >= syllables.size() * syllables.size() ? integer_text(static_cast<std::int64_t>(n)) : ""));
    };
    auto realm_of = [&](std::size_t round) {
        return round < v.realms.size() ? v.realms[round]
                                       : quoted("Realm " + integer_text(static_cast<std::int64_t>(round)));
    };
    auto item_list = [&](int first, int last, bool bank) {
        for (int b = first; b <= last; ++b) {
            w.open_keyed_number(integer_text(b));
            const int size = static_cast<int>(r.between(bank ? 28 : 12, bank ? 36 : 32));
            w.field(key("size"), integer_text(size));
            w.field(key("family"), r.chance(0.9) ? "0" : "8");
            for (int slot = 1; slot <= size; ++slot) {
                if (r.chance(0.3)) continue;
                const Item& item = r.pick(v.items);
                w.open_keyed_number(integer_text(slot));
                w.item(item.id);
                w.item(integer_text(r.chance(0.6) ? 1 : r.between(2, 200)));
                w.item(integer_text(r.between(0, 5)));
                w.item(item.link);
                w.close(false);
            }
            w.close(false);
        }
    };
    // Characters share the budget in three parts: details 30%, inventory 55%, gold 15%.
    const std::uint64_t details_budget = budget * 30 / 100;
    const std::uint64_t inventory_budget = budget * 55 / 100;
    w.open_top("CorvaneSuiteDB");
    w.open_keyed(key("alts"));
    w.open_keyed(key("realms"));
    std::size_t characters = 0;
    std::uint64_t stop = w.written() + details_budget;
    for (std::size_t round = 0; w.written() < stop; ++round) {
        w.open_keyed(realm_of(round));
        for (std::size_t c = 0; c < per_realm && w.written() < stop; ++c, ++characters) {
            w.open_keyed(bare_name(characters));
            w.field(key("faction"), r.pick(v.factions));
            w.field(key("race"), key("Human"));
            w.field(key("class"), r.pick(v.classes));
            w.field(key("classFile"), key("WARRIOR"));
            w.field(key("zone"), key("Stormwind City"));
            w.field(key("sub"), key("Trade District"));
            w.field(key("level"), integer_text(r.between(1, 70)));
            w.field(key("xp"), integer_text(r.between(0, 200000)));
            w.field(key("xpMax"), "209800");
            w.field(key("money"), r.pick(v.copper));
            w.field(key("ilvl"), integer_text(r.between(1, 300)));
            w.field(key("resting"), r.chance(0.5) ? "true" : "false");
            w.field(key("t"), r.pick(v.timestamps));
            w.open_keyed(key("played"));
            w.field(key("total"), integer_text(r.between(100, 9000000)));
            w.field(key("level"), integer_text(r.between(100, 900000)));
            w.field(key("at"), r.pick(v.timestamps));
            w.close(false);
            w.open_keyed(key("gear"));
            for (int slot = 1; slot <= 18; ++slot)
                w.field_number(integer_text(slot), r.pick(v.items).link);
            w.close(false);
            w.close(false);
        }
        w.close(false);
    }
    w.close(false);
    w.close(false);

    // The same characters, realm by realm, in the same order.
    auto for_each_character = [&](std::uint64_t part, auto&& write_one) {
        const std::uint64_t part_stop = w.written() + part;
        std::size_t n = 0;
        for (std::size_t round = 0; n < characters && w.written() < part_stop; ++round) {
            w.open_keyed(realm_of(round));
            for (std::size_t c = 0; c < per_realm && n < characters && w.written() < part_stop; ++c, ++n) {
                w.open_keyed(bare_name(n));
                write_one();
                w.close(false);
            }
            w.close(false);
        }
    };
    w.open_keyed(key("inventory"));
    for_each_character(inventory_budget, [&] {
        w.field(key("faction"), r.pick(v.factions));
        w.field(key("class"), key("WARRIOR"));
        w.field(key("t"), r.pick(v.timestamps));
        w.field(key("bankSeen"), r.pick(v.timestamps));
        w.field(key("money"), r.pick(v.copper));
        w.open_keyed(key("bags"));
        item_list(0, 4, false);
        w.close(false);
        w.open_keyed(key("bank"));
        item_list(5, 11, true);
        w.close(false);
    });
    w.close(false);
    w.open_keyed(key("musterGold"));
    w.open_keyed(key("chars"));
    for_each_character(budget * 15 / 100, [&] {
        const int points = static_cast<int>(r.between(30, 200));
        for (int p = 0; p < points; ++p) {
            w.open_positional();
            w.item(integer_text(19000 + p * 3));
            w.item(r.pick(v.copper));
            w.close(true);
        }
    });
    w.close(false);
    w.close(false);
    w.close_top();
}

// The sales and purchase log: long lists of flat records, the bulk of a trader's file.
void write_ledger(Writer& w, std::uint64_t budget) {
    Random& r = w.random();
    const Vocabulary& v = w.vocabulary();
    const std::uint64_t stop = w.written() + budget;
    w.open_top("CorvaneLedgerDB");
    std::size_t next_character = 0;
    while (w.written() < stop) {
        w.open_keyed(v.characters[next_character++ % v.characters.size()]);
        for (const char* list : {"sales", "purchases"}) {
            w.open_keyed(key(list));
            const int records = static_cast<int>(r.between(500, 3000));
            for (int i = 0; i < records && w.written() < stop; ++i) {
                const Item& item = r.pick(v.items);
                w.open_positional();
                w.field(key("itemString"), item.item_string);
                w.field(key("link"), item.link);
                w.field(key("stackSize"), integer_text(r.between(1, 20)));
                w.field(key("quantity"), integer_text(r.between(1, 200)));
                w.field(key("price"), r.pick(v.copper));
                w.field(key("otherPlayer"), r.pick(v.characters));
                w.field(key("player"), v.characters[next_character % v.characters.size()]);
                w.field(key("time"), r.pick(v.timestamps));
                w.field(key("source"), r.pick(v.sources));
                if (r.chance(0.1)) w.field(key("profit"), r.pick(v.negatives));
                w.close(true);
            }
            w.close(false);
        }
        w.close(false);
    }
    w.close_top();
}

// Market values by item id, with a short price history for each.
void write_price_cache(Writer& w, std::uint64_t budget) {
    Random& r = w.random();
    const Vocabulary& v = w.vocabulary();
    const std::uint64_t stop = w.written() + budget;
    w.open_top("CorvanePriceCacheDB");
    w.field(key("updated"), r.pick(v.timestamps));
    std::size_t round = 0;
    while (w.written() < stop) {
        const std::string realm = round < v.realms.size()
                                      ? v.realms[round]
                                      : quoted("Realm " + integer_text(static_cast<std::int64_t>(round)));
        ++round;
        w.open_keyed(realm);
        for (std::size_t i = 0; i < v.items.size() && w.written() < stop; ++i) {
            const Item& item = v.items[i];
            w.open_keyed_number(item.id);
            w.field(key("minBuyout"), r.pick(v.copper));
            w.field(key("marketValue"), r.pick(v.copper));
            w.field(key("numAuctions"), integer_text(r.between(0, 400)));
            w.field(key("ratio"), r.pick(v.fractions));
            w.open_keyed(key("history"));
            const int points = static_cast<int>(r.between(2, 8));
            for (int p = 0; p < points; ++p)
                w.item(r.pick(v.copper));
            w.close(false);
            w.close(false);
        }
        w.close(false);
    }
    w.close_top();
}

void write_notes(Writer& w, std::uint64_t budget) {
    Random& r = w.random();
    const Vocabulary& v = w.vocabulary();
    const std::uint64_t stop = w.written() + budget;
    w.open_top("CorvaneNotesDB");
    w.open_keyed(key("entries"));
    while (w.written() < stop) {
        w.open_positional();
        w.field(key("author"), r.pick(v.characters));
        w.field(key("created"), r.pick(v.timestamps));
        w.field(key("text"), r.pick(v.notes));
        w.field(key("pinned"), r.chance(0.2) ? "true" : "false");
        w.close(true);
    }
    w.close(false);
    w.close_top();
}

}  // namespace

int main(int argc, char** argv) {
    const bool account = argc == 5 && std::string_view(argv[4]) == "account";
    if (argc != 4 && !account) {
        std::fprintf(stderr, "usage: %s <output path> <size in MB> <seed> [account]\n", argv[0]);
        return 2;
    }
    const double megabytes = std::strtod(argv[2], nullptr);
    const std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    if (!(megabytes > 0)) {
        std::fprintf(stderr, "the size must be a positive number of MB\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    Random random(seed);
    const Vocabulary vocabulary = make_vocabulary(random);
    Writer writer(file, random, vocabulary);
    const auto total = static_cast<std::uint64_t>(megabytes * 1024 * 1024);

    write_settings(writer);
    const std::uint64_t rest = total > writer.written() ? total - writer.written() : 0;
    if (account) {
        write_suite_account(writer, rest * 30 / 100);
    } else {
        write_characters(writer, rest * 30 / 100);
    }
    write_ledger(writer, rest * 45 / 100);
    write_price_cache(writer, rest * 20 / 100);
    write_notes(writer, total > writer.written() ? total - writer.written() : 0);
    writer.finish();
    if (std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
