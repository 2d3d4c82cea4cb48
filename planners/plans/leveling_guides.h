#pragma once

// The built-in catalogue of leveling guides that a leveling plan names, and the lookups the send
// page makes in it: the guides that fit a character, and the guide for its level.

#include <string>
#include <vector>

namespace hub {

struct LevelingGuide {
    // "forever/", a faction and a race folder where the guide is limited to them, from level 30 a
    // level bracket folder, then the guide's own name: forever/horde/30-40/04-dustwallow-marsh.
    std::string id;
    std::string zone_title;
    std::string faction;  // "Alliance", "Horde", or empty for either
    std::string race;     // the game's race token; several separated by ','; empty for any
    int min_level = 0;
    int max_level = 0;
};

// Every guide in a fixed order, made once and kept for the program's lifetime.
const std::vector<LevelingGuide>& leveling_guides();

// An empty faction or race fits every row, and so does a row's empty faction or race; otherwise
// the faction must equal the row's and the race one of its ','-separated races, exactly, without
// trimming or case folding.
bool guide_fits(const LevelingGuide& guide, const std::string& faction, const std::string& race);
// The guides that fit, in catalogue order.
std::vector<const LevelingGuide*> guides_for_character(const std::string& faction, const std::string& race);
// The first guide of the list whose levels hold `level`; null for none or a level below 1.
const LevelingGuide* guide_for_level(const std::vector<const LevelingGuide*>& guides, int level);
// "Elwynn Forest (levels 1 to 11, Alliance)"; "Dustwallow Marsh (level 47)".
std::string guide_title(const LevelingGuide& guide, bool with_faction);

// The professions the send page offers, in its order.
const std::vector<std::string>& profession_names();

}  // namespace hub
