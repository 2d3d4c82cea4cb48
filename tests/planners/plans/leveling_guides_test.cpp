/*
 * Checks the table of leveling guides and the functions that choose and title its rows. Some tests
 * pin chosen rows, positions and the total word for word; others derive faction, race, title and
 * level limits from a row's id and compare them with the stored fields, so a new row is checked
 * without being listed. The helpers at the top do that derivation by splitting the id at its
 * slashes. The rest cover guide_fits, guides_for_character, guide_for_level and guide_title. A
 * change to the table usually means changing the row count, the positions and perhaps the list of
 * hand-written titles together.
 */
#include "planners/plans/leveling_guides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace hub {
namespace {

// Keeps the order of the list and reads through each pointer, so none may be null.
std::vector<std::string> ids_of(const std::vector<const LevelingGuide*>& guides) {
    std::vector<std::string> ids;
    for (const LevelingGuide* guide : guides)
        ids.push_back(guide->id);
    return ids;
}

// Splits at each slash and keeps empty parts, so the result has at least one element even for an
// empty id. For example, "forever/40-50/shendralas" gives "forever", "40-50" and "shendralas".
std::vector<std::string> parts_of(const std::string& id) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = id.find('/', start);
        parts.push_back(id.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        // No slash is left, so the part just added was the last one.
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// Tells a level range such as "40-50" from a zone such as "03-feralas". The length is tested
// first, which makes the fixed positions after it valid to read.
bool is_bracket(const std::string& part) {
    return part.size() == 5 && part[2] == '-' && std::isdigit(static_cast<unsigned char>(part[0])) &&
           std::isdigit(static_cast<unsigned char>(part[3]));
}

// "07-un-goro-crater" gives "Un Goro Crater".
std::string title_from(const std::string& last) {
    std::size_t start = 0;
    // Skips a leading number: in "07-un-goro-crater" the hyphen is at 2, so the title starts at 3.
    // Without a hyphen, find gives npos, and adding 1 wraps to 0, which keeps the whole text.
    if (last.size() > 3 && std::isdigit(static_cast<unsigned char>(last[0]))) start = last.find('-') + 1;
    std::string title;
    bool word_start = true;
    for (std::size_t i = start; i < last.size(); ++i) {
        const char c = last[i];
        if (c == '-') {
            title += ' ';
            word_start = true;
            continue;
        }
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF. Letters inside a word are copied as they are.
        title += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return title;
}

// Folder names in an id against the race names stored in the rows. They are not always the same
// word in another case: "undead" stands for "Scourge". A folder missing here counts as no race.
const std::map<std::string, std::string> race_folders = {
    {"human", "Human"},    {"orc", "Orc"},     {"troll", "Troll"}, {"nightelf", "NightElf"}, {"tauren", "Tauren"},
    {"undead", "Scourge"}, {"dwarf", "Dwarf"}, {"gnome", "Gnome"}, {"skyborne", "Skyborne"},
};

TEST(LevelingGuides, TheGivenRowsExactly) {
    struct Row {
        const char* id;
        const char* title;
        const char* faction;
        const char* race;
        int min;
        int max;
    };
    // Includes rows whose title does not follow from the id, such as 07-thousand-needles with
    // "Duskwood", and one whose lowest and highest level are equal.
    const Row given[] = {
        {"forever/alliance/human/01-elwynn-forest", "Elwynn Forest", "Alliance", "Human", 1, 11},
        {"forever/horde/undead/01-tirisfal-glades", "Tirisfal Glades", "Horde", "Scourge", 1, 13},
        {"forever/alliance/skyborne/01-zephras-isle", "Zephras Isle", "Alliance", "Skyborne", 1, 15},
        {"forever/horde/skyborne/01-zephras-isle", "Zephras Isle", "Horde", "Skyborne", 1, 15},
        {"forever/alliance/02-westfall", "Westfall", "Alliance", "", 11, 18},
        {"forever/alliance/nightelf/02-darkshore", "Darkshore", "Alliance", "NightElf", 13, 16},
        {"forever/alliance/03-loch-modan", "Loch Modan, Redridge Mountains & Westfall", "Alliance", "", 18, 22},
        {"forever/alliance/07-thousand-needles", "Duskwood", "Alliance", "", 30, 31},
        {"forever/40-50/shendralas", "Shen'dralas", "", "", 45, 47},
        {"forever/horde/40-50/03-feralas", "Dustwallow Marsh", "Horde", "", 47, 47},
        {"forever/50-60/mount-hyjal", "Mount Hyjal", "", "", 56, 58},
        {"forever/horde/50-60/07-felwood", "Felwood, Moonglade & Winterspring", "Horde", "", 59, 60},
    };
    for (const Row& row : given) {
        const LevelingGuide* found = nullptr;
        for (const LevelingGuide& guide : leveling_guides()) {
            if (guide.id == row.id) found = &guide;
        }
        // Ends the test here if the id is gone, since the checks below read through the pointer.
        ASSERT_NE(found, nullptr) << row.id;
        EXPECT_EQ(found->zone_title, row.title);
        EXPECT_EQ(found->faction, row.faction);
        EXPECT_EQ(found->race, row.race);
        EXPECT_EQ(found->min_level, row.min);
        EXPECT_EQ(found->max_level, row.max);
    }
    const std::vector<LevelingGuide>& all = leveling_guides();
    // Asserted before the fixed positions below are read, because index 47 would be out of range
    // in a shorter table. Inserting or moving a row shifts these positions.
    ASSERT_EQ(all.size(), 69u);
    EXPECT_EQ(all.front().id, "forever/alliance/human/01-elwynn-forest");
    EXPECT_EQ(all[10].id, "forever/alliance/02-westfall");
    EXPECT_EQ(all[47].id, "forever/40-50/shendralas");
    EXPECT_EQ(all.back().id, "forever/horde/50-60/07-felwood");
    // Both calls must return the same object, so pointers to rows taken through one call stay
    // comparable with those from another.
    EXPECT_EQ(&leveling_guides(), &all);
}

// Every row's faction and race follow from its id; derived titles and bracket levels too.
TEST(LevelingGuides, EveryRowFollowsItsId) {
    // Rows exempt from the title check. The id "shendralas", for instance, would give "Shendralas"
    // without the apostrophe, and an id names one zone where some titles name several.
    const std::set<std::string> titled_by_hand = {"forever/alliance/03-loch-modan",
                                                  "forever/alliance/07-thousand-needles", "forever/40-50/shendralas",
                                                  "forever/horde/40-50/03-feralas", "forever/horde/50-60/07-felwood"};
    std::set<std::string> ids;
    for (const LevelingGuide& guide : leveling_guides()) {
        // The insert reports false for an id already in the set, so this catches duplicates.
        EXPECT_TRUE(ids.insert(guide.id).second) << guide.id;
        const std::vector<std::string> parts = parts_of(guide.id);
        ASSERT_GE(parts.size(), 3u) << guide.id;
        EXPECT_EQ(parts[0], "forever");
        // A second part that is neither side, such as "40-50", means a guide for both, stored as
        // an empty faction.
        const std::string faction = parts[1] == "alliance" ? "Alliance" : parts[1] == "horde" ? "Horde" : "";
        EXPECT_EQ(guide.faction, faction) << guide.id;
        // The third part is a race folder in some ids and a zone or a level range in others.
        // "02-westfall" is not in the map, so that row must have an empty race.
        const auto race = race_folders.find(parts.size() > 2 ? parts[2] : "");
        EXPECT_EQ(guide.race, race == race_folders.end() ? "" : race->second) << guide.id;
        if (!titled_by_hand.contains(guide.id)) {
            EXPECT_EQ(guide.zone_title, title_from(parts.back())) << guide.id;
        }
        EXPECT_GE(guide.min_level, 1) << guide.id;
        EXPECT_LE(guide.min_level, guide.max_level) << guide.id;
        for (const std::string& part : parts) {
            if (!is_bracket(part)) continue;
            // Both ends of the guide must lie within the range in its id: 03-feralas has level 47
            // twice, and its folder "40-50" allows 40 to 50.
            EXPECT_GE(guide.min_level, std::stoi(part.substr(0, 2))) << guide.id;
            EXPECT_LE(guide.max_level, std::stoi(part.substr(3))) << guide.id;
        }
    }
}

TEST(LevelingGuides, RaceStartsAndFactions) {
    std::vector<std::string> starts;
    // A multiset, so a second starting guide for the same faction and race would show as an extra
    // entry. The ten entries are nine races, with Skyborne counted once for each faction.
    std::multiset<std::string> races;
    for (const LevelingGuide& guide : leveling_guides()) {
        if (guide.min_level == 1) {
            starts.push_back(guide.id);
            races.insert(guide.faction + "/" + guide.race);
            EXPECT_EQ(guide.race.find(','), std::string::npos) << guide.id;
        } else {
            // Past the starting zones a guide is open to all races of its faction, with Darkshore
            // as the one exception.
            EXPECT_TRUE(guide.race.empty() || guide.id == "forever/alliance/nightelf/02-darkshore") << guide.id;
        }
        if (guide.faction.empty()) {
            EXPECT_TRUE(guide.id == "forever/40-50/shendralas" || guide.id == "forever/50-60/mount-hyjal") << guide.id;
        }
    }
    EXPECT_EQ(starts.size(), 10u);
    EXPECT_EQ(races, (std::multiset<std::string>{"Alliance/Human", "Horde/Orc", "Horde/Troll", "Alliance/NightElf",
                                                 "Horde/Tauren", "Horde/Scourge", "Alliance/Dwarf", "Alliance/Gnome",
                                                 "Alliance/Skyborne", "Horde/Skyborne"}));
}

TEST(LevelingGuides, FittingGuidesAndTheGuideForALevel) {
    const std::vector<const LevelingGuide*> night_elf = guides_for_character("Alliance", "NightElf");
    const std::vector<std::string> ids = ids_of(night_elf);
    auto holds = [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    EXPECT_TRUE(holds("forever/alliance/nightelf/01-teldrassil"));
    EXPECT_TRUE(holds("forever/alliance/nightelf/02-darkshore"));
    EXPECT_TRUE(holds("forever/40-50/shendralas"));
    EXPECT_FALSE(holds("forever/alliance/human/01-elwynn-forest"));
    EXPECT_FALSE(holds("forever/alliance/skyborne/01-zephras-isle"));
    EXPECT_FALSE(holds("forever/horde/02-the-barrens"));
    std::size_t expected = 0;
    for (const LevelingGuide& guide : leveling_guides()) {
        if ((guide.faction.empty() || guide.faction == "Alliance") && guide.race.empty()) ++expected;
    }
    // The open rows plus the two night elf rows, Teldrassil and Darkshore.
    EXPECT_EQ(ids.size(), expected + 2);
    ASSERT_NE(guide_for_level(night_elf, 1), nullptr);
    EXPECT_EQ(guide_for_level(night_elf, 1)->id, "forever/alliance/nightelf/01-teldrassil");

    const std::vector<const LevelingGuide*> horde = guides_for_character("Horde", "");
    ASSERT_NE(guide_for_level(horde, 47), nullptr);
    // The row 03-feralas covers level 47 as well, so this pins which of the two is chosen.
    EXPECT_EQ(guide_for_level(horde, 47)->id, "forever/horde/40-50/02-feralas");
    // Levels below the first guide or above 60 have no nearest match, and an empty list has none
    // either: the result is null, which callers must test for.
    EXPECT_EQ(guide_for_level(horde, 0), nullptr);
    EXPECT_EQ(guide_for_level(horde, -3), nullptr);
    EXPECT_EQ(guide_for_level(horde, 61), nullptr);
    EXPECT_EQ(guide_for_level({}, 10), nullptr);

    // No faction and no race: every row; an exact race only ("nightelf" is not "NightElf").
    EXPECT_EQ(guides_for_character("", "").size(), 69u);
    // The lower-case race matches no row with a race, so the two night elf rows drop out and the
    // open ones remain.
    EXPECT_EQ(guides_for_character("Alliance", "nightelf").size(), expected);
    // The faction is compared by case too, which leaves the two rows without a faction.
    EXPECT_EQ(guides_for_character("alliance", "").size(), 2u);
}

// A row's race field may be a comma-separated list, and a character's race must equal one whole
// entry: a prefix, an added space or the full list does not fit. An empty faction or race on the
// character's side matches any row.
TEST(LevelingGuides, RowsListingSeveralRaces) {
    const LevelingGuide shared{"forever/horde/x", "X", "Horde", "Orc,Troll", 1, 5};
    struct Case {
        const char* faction;
        const char* race;
        bool fits;
    };
    const Case cases[] = {{"Horde", "Orc", true},
                          {"Horde", "Troll", true},
                          {"", "Troll", true},
                          {"Horde", "", true},
                          {"", "", true},
                          {"Horde", "Tro", false},
                          {"Horde", " Troll", false},
                          {"Horde", "Orc,Troll", false},
                          {"Alliance", "Orc", false},
                          {"horde", "Orc", false}};
    for (const Case& c : cases)
        EXPECT_EQ(guide_fits(shared, c.faction, c.race), c.fits) << c.faction << "/" << c.race;
    // Empty fields on the guide's side work the same way and admit any character.
    const LevelingGuide open{"forever/x", "X", "", "", 1, 5};
    EXPECT_TRUE(guide_fits(open, "Alliance", "Gnome"));
}

TEST(LevelingGuides, Titles) {
    const LevelingGuide elwynn = leveling_guides().front();
    EXPECT_EQ(guide_title(elwynn, true), "Elwynn Forest (levels 1 to 11, Alliance)");
    EXPECT_EQ(guide_title(elwynn, false), "Elwynn Forest (levels 1 to 11)");
    for (const LevelingGuide& guide : leveling_guides()) {
        if (guide.id == "forever/horde/40-50/03-feralas") {
            // Equal lowest and highest levels give "level 47" rather than a range.
            EXPECT_EQ(guide_title(guide, false), "Dustwallow Marsh (level 47)");
            EXPECT_EQ(guide_title(guide, true), "Dustwallow Marsh (level 47, Horde)");
        }
        if (guide.id == "forever/50-60/mount-hyjal") {
            // The faction was asked for, but this row has none, so the title ends after the levels
            // with no stray comma.
            EXPECT_EQ(guide_title(guide, true), "Mount Hyjal (levels 56 to 58)");
        }
    }
}

}  // namespace
}  // namespace hub
