/*
 * Answers which leveling guides suit a character and which of them to follow at its level, from
 * one fixed table built on first use. guides_for_character narrows the table by faction and race
 * and returns pointers into it; guide_for_level then takes the first row of that list that holds
 * the level. Row order is therefore part of the behaviour: where level ranges overlap, the earlier
 * row wins. The pointers rest on the table staying put, so it is handed out by const reference and
 * is not changed after it is built. guide_title turns a chosen row into display text, and the
 * profession names are a separate fixed list.
 */
#include "planners/plans/leveling_guides.h"

#include <string_view>

namespace hub {

namespace {

// Each row fills LevelingGuide by position: id, zone title, faction, race, lowest level, highest
// level. The first four are all strings, so two swapped columns would still compile. Moving a row
// can change the guide a character is led to, because guide_for_level stops at the first match.
// The title is stored apart from the id and may differ from it, as in
// forever/horde/40-50/03-feralas, shown as Dustwallow Marsh.
std::vector<LevelingGuide> make_catalogue() {
    // Twelve rows are known in full: Elwynn Forest, Tirisfal Glades, both Zephras Isle rows,
    // Westfall, the Night Elf Darkshore row, Loch Modan, alliance/07-thousand-needles, Shen'dralas,
    // horde/40-50/03-feralas, Mount Hyjal and horde/50-60/07-felwood. The other 57 are derived from
    // their ids: the faction and race folders give faction and race, the last part without its
    // number gives the zone title word by word, and a level bracket folder gives the levels. Two
    // Horde 40-50 rows stop at 46, so that a Horde character of 47 is led to Feralas first. The
    // rows below 30 without known levels chain by guide number: a race start ends where its
    // faction's next guide begins, and guides of one number share a range.
    return {
        {"forever/alliance/human/01-elwynn-forest", "Elwynn Forest", "Alliance", "Human", 1, 11},
        {"forever/horde/orc/01-durotar", "Durotar", "Horde", "Orc", 1, 12},
        {"forever/horde/troll/01-durotar", "Durotar", "Horde", "Troll", 1, 12},
        {"forever/alliance/nightelf/01-teldrassil", "Teldrassil", "Alliance", "NightElf", 1, 13},
        {"forever/horde/tauren/01-mulgore", "Mulgore", "Horde", "Tauren", 1, 12},
        {"forever/horde/undead/01-tirisfal-glades", "Tirisfal Glades", "Horde", "Scourge", 1, 13},
        {"forever/alliance/dwarf/01-dun-morogh", "Dun Morogh", "Alliance", "Dwarf", 1, 11},
        {"forever/alliance/gnome/01-dun-morogh", "Dun Morogh", "Alliance", "Gnome", 1, 11},
        {"forever/alliance/skyborne/01-zephras-isle", "Zephras Isle", "Alliance", "Skyborne", 1, 15},
        {"forever/horde/skyborne/01-zephras-isle", "Zephras Isle", "Horde", "Skyborne", 1, 15},
        {"forever/alliance/02-westfall", "Westfall", "Alliance", "", 11, 18},
        {"forever/horde/03-silverpine-forest", "Silverpine Forest", "Horde", "", 16, 20},
        {"forever/alliance/nightelf/02-darkshore", "Darkshore", "Alliance", "NightElf", 13, 16},
        {"forever/horde/02-the-barrens", "The Barrens", "Horde", "", 12, 16},
        {"forever/alliance/03-darkshore", "Darkshore", "Alliance", "", 18, 22},
        {"forever/alliance/03-loch-modan", "Loch Modan, Redridge Mountains & Westfall", "Alliance", "", 18, 22},
        {"forever/alliance/03-darkshore-return", "Darkshore Return", "Alliance", "", 18, 22},
        {"forever/horde/05-stonetalon-mountains", "Stonetalon Mountains", "Horde", "", 23, 25},
        {"forever/horde/06-hillsbrad-foothills", "Hillsbrad Foothills", "Horde", "", 25, 28},
        {"forever/alliance/06-ashenvale", "Ashenvale", "Alliance", "", 28, 30},
        {"forever/horde/04-the-barrens", "The Barrens", "Horde", "", 20, 23},
        {"forever/alliance/04-redridge-mountains", "Redridge Mountains", "Alliance", "", 22, 25},
        {"forever/alliance/05-duskwood", "Duskwood", "Alliance", "", 25, 28},
        {"forever/horde/07-ashenvale", "Ashenvale", "Horde", "", 28, 30},
        {"forever/alliance/06-wetlands", "Wetlands", "Alliance", "", 28, 30},
        {"forever/horde/30-40/01-hillsbrad-foothills", "Hillsbrad Foothills", "Horde", "", 30, 40},
        {"forever/alliance/07-thousand-needles", "Duskwood", "Alliance", "", 30, 31},
        {"forever/horde/30-40/02-thousand-needles", "Thousand Needles", "Horde", "", 30, 40},
        {"forever/alliance/30-40/01-hillsbrad-foothills", "Hillsbrad Foothills", "Alliance", "", 30, 40},
        {"forever/alliance/30-40/03-ashenvale", "Ashenvale", "Alliance", "", 30, 40},
        {"forever/alliance/30-40/04-stranglethorn-vale", "Stranglethorn Vale", "Alliance", "", 30, 40},
        {"forever/alliance/30-40/02-desolace", "Desolace", "Alliance", "", 30, 40},
        {"forever/horde/30-40/03-stranglethorn-vale", "Stranglethorn Vale", "Horde", "", 30, 40},
        {"forever/alliance/30-40/04b-stranglethorn-vale", "Stranglethorn Vale", "Alliance", "", 30, 40},
        {"forever/horde/30-40/04-dustwallow-marsh", "Dustwallow Marsh", "Horde", "", 30, 40},
        {"forever/alliance/30-40/05-arathi-highlands", "Arathi Highlands", "Alliance", "", 30, 40},
        {"forever/alliance/30-40/06-badlands", "Badlands", "Alliance", "", 30, 40},
        {"forever/horde/30-40/05-arathi-highlands", "Arathi Highlands", "Horde", "", 30, 40},
        {"forever/alliance/30-40/06b-desolace", "Desolace", "Alliance", "", 30, 40},
        {"forever/horde/30-40/06-badlands", "Badlands", "Horde", "", 30, 40},
        {"forever/alliance/40-50/01-stranglethorn-vale", "Stranglethorn Vale", "Alliance", "", 40, 50},
        {"forever/horde/40-50/01-stranglethorn-vale", "Stranglethorn Vale", "Horde", "", 40, 46},
        {"forever/horde/40-50/01b-riverglades", "Riverglades", "Horde", "", 40, 46},
        {"forever/alliance/40-50/01b-riverglades", "Riverglades", "Alliance", "", 40, 50},
        {"forever/alliance/40-50/02-badlands", "Badlands", "Alliance", "", 40, 50},
        {"forever/horde/40-50/02-feralas", "Feralas", "Horde", "", 40, 50},
        {"forever/alliance/40-50/03-feralas", "Feralas", "Alliance", "", 40, 50},
        {"forever/40-50/shendralas", "Shen'dralas", "", "", 45, 47},
        {"forever/alliance/40-50/04-tanaris", "Tanaris", "Alliance", "", 40, 50},
        {"forever/horde/40-50/03-feralas", "Dustwallow Marsh", "Horde", "", 47, 47},
        {"forever/alliance/40-50/05-the-hinterlands", "The Hinterlands", "Alliance", "", 40, 50},
        {"forever/horde/40-50/04-tanaris", "Tanaris", "Horde", "", 40, 50},
        {"forever/alliance/40-50/06-searing-gorge", "Searing Gorge", "Alliance", "", 40, 50},
        {"forever/alliance/40-50/07-un-goro-crater", "Un Goro Crater", "Alliance", "", 40, 50},
        {"forever/horde/40-50/05-the-hinterlands", "The Hinterlands", "Horde", "", 40, 50},
        {"forever/alliance/50-60/01-burning-steppes", "Burning Steppes", "Alliance", "", 50, 60},
        {"forever/horde/40-50/06-azshara", "Azshara", "Horde", "", 40, 50},
        {"forever/alliance/50-60/02-felwood", "Felwood", "Alliance", "", 50, 60},
        {"forever/horde/50-60/01-un-goro-crater", "Un Goro Crater", "Horde", "", 50, 60},
        {"forever/horde/50-60/02-felwood", "Felwood", "Horde", "", 50, 60},
        {"forever/horde/50-60/03-winterspring", "Winterspring", "Horde", "", 50, 60},
        {"forever/alliance/50-60/03-winterspring", "Winterspring", "Alliance", "", 50, 60},
        {"forever/horde/50-60/04-azshara", "Azshara", "Horde", "", 50, 60},
        {"forever/alliance/50-60/04-western-plaguelands", "Western Plaguelands", "Alliance", "", 50, 60},
        {"forever/horde/50-60/05-eastern-plaguelands", "Eastern Plaguelands", "Horde", "", 50, 60},
        {"forever/50-60/mount-hyjal", "Mount Hyjal", "", "", 56, 58},
        {"forever/horde/50-60/06-silithus", "Silithus", "Horde", "", 50, 60},
        {"forever/alliance/50-60/06-silithus", "Silithus", "Alliance", "", 50, 60},
        {"forever/horde/50-60/07-felwood", "Felwood, Moonglade & Winterspring", "Horde", "", 59, 60},
    };
}

// Compares whole entries, so a race that is merely part of a longer entry does not match. With
// "Orc,Troll" and "Troll", the first pass reads "Orc" up to the comma at 3, the second starts at
// 4, finds no further comma and compares the rest, "Troll".
bool race_fits(const std::string& races, const std::string& race) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = races.find(',', start);
        // The view borrows from `races`, so no entry is copied. After a trailing comma `start`
        // equals the length, which substr still accepts; the entry is then empty.
        const std::string_view entry =
            std::string_view(races).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (entry == race) return true;
        // Tested after the comparison, so the last entry, or the single one of a text without
        // commas, is still compared before the search gives up.
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

}  // namespace

const std::vector<LevelingGuide>& leveling_guides() {
    // A function-local static is initialised once, on the first call, even when several threads
    // make that call together. Returning a copy instead would leave guides_for_character with
    // pointers into a vector that is gone.
    static const std::vector<LevelingGuide> catalogue = make_catalogue();
    return catalogue;
}

// Faction and race are tested independently, and a race does not imply its faction: with an empty
// faction, "Troll" also fits Westfall, an Alliance row without a race. The race must be the token
// the table uses, so an Undead character is passed as "Scourge".
bool guide_fits(const LevelingGuide& guide, const std::string& faction, const std::string& race) {
    const bool faction_fits = faction.empty() || guide.faction.empty() || guide.faction == faction;
    // The empty tests have to come before race_fits, which would read an empty row race as one
    // empty entry and turn down every named race.
    return faction_fits && (race.empty() || guide.race.empty() || race_fits(guide.race, race));
}

std::vector<const LevelingGuide*> guides_for_character(const std::string& faction, const std::string& race) {
    std::vector<const LevelingGuide*> fitting;
    // The loop variable must stay a reference: the address taken below is that of the catalogue
    // row, while a copy would end with each pass.
    for (const LevelingGuide& guide : leveling_guides()) {
        if (guide_fits(guide, faction, race)) fitting.push_back(&guide);
    }
    return fitting;
}

// Does no filtering of its own, so a list holding both factions could give a guide of the wrong
// one. The pointers must not be null. For a Horde Orc, level 12 gives Durotar (1 to 12) and 13
// gives The Barrens (12 to 16), but 16 gives Silverpine Forest (16 to 20), which stands earlier in
// the catalogue. Level 61 gives null.
const LevelingGuide* guide_for_level(const std::vector<const LevelingGuide*>& guides, int level) {
    // A LevelingGuide left at its defaults spans 0 to 0; without this test such a row would match
    // level 0.
    if (level <= 0) return nullptr;
    for (const LevelingGuide* guide : guides) {
        if (guide->min_level <= level && level <= guide->max_level) return guide;
    }
    return nullptr;
}

std::string guide_title(const LevelingGuide& guide, bool with_faction) {
    // Works on a copy, so the shared catalogue row stays as it is.
    std::string title = guide.zone_title;
    // Both branches leave the bracket open, so that the faction can still be added inside it; the
    // return closes it.
    if (guide.min_level == guide.max_level) {
        title += " (level " + std::to_string(guide.min_level);
    } else {
        title += " (levels " + std::to_string(guide.min_level) + " to " + std::to_string(guide.max_level);
    }
    // A row for either faction adds nothing here, even when the faction is asked for: "Shen'dralas
    // (levels 45 to 47)".
    if (with_faction && !guide.faction.empty()) title += ", " + guide.faction;
    return title + ")";
}

// The nine primary professions come first, then the three secondary ones. Callers share one list,
// made on the first call.
const std::vector<std::string>& profession_names() {
    static const std::vector<std::string> names = {"Mining",         "Herbalism",     "Skinning",    "Tailoring",
                                                   "Leatherworking", "Blacksmithing", "Engineering", "Alchemy",
                                                   "Enchanting",     "First Aid",     "Cooking",     "Fishing"};
    return names;
}

}  // namespace hub
