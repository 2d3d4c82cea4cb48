#pragma once

// Small talent texts written for the tests: a Classic Era part shaped like the shipped one and a
// WoW Forever part with the shapes only that game version has (six-digit ids, row-band groups,
// a talent with two arrows, a layout-only build, a left-out build).

#include <string>
#include <vector>

#include "planners/talents/talent_data.h"

namespace hub::test {

inline const std::string alphabet52 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

inline std::vector<std::string> era_fixture_lines() {
    return {
        "game|era|LW1|10|60|51|" + alphabet52,
        "class|DRUID|Druid|7",
        "tree|1|Balance",
        "t|762|1|0|0|5|136006|16814|Improved Wrath|Wrath casts faster.",
        "t|761|1|0|1|1|136063|16689|Nature's Grasp|",
        "t|921|1|0|2|4|136063|17245|Improved Nature's Grasp|",
        "t|787|1|1|0|5|136096|16821|Improved Moonfire|",
        "t|790|1|2|1|1|136017|16864|Omen of Clarity|",
        "tree|2|Feral Combat",
        "t|796|2|0|0|5|132190|16934|Ferocity|",
        "tree|3|Restoration",
        "t|821|3|0|0|5|136078|17050|Furor|",
        "p|921|761|1",
        "g|787|1|5",
        "g|790|1|10",
        "m|1|762 761 921 787 790",
        "m|2|796",
        "m|3|821",
    };
}

inline std::vector<std::string> forever_fixture_lines() {
    return {
        "game|forever|LW2|10|60|51|" + alphabet52,
        "class|HUNTER|Hunter|7",
        "tree|1|Beast Mastery",
        "t|100001|1|0|0|5|1|1|Top One|",
        "t|100002|1|0|1|3|1|1|Top Two|",
        "t|100003|1|1|0|2|1|1|Either Way|Needs one of two.",
        "t|100004|1|2|0|1|1|1|Deep One|",
        "tree|2|Marksmanship",
        "t|200001|2|0|0|5|1|1|Aim|",
        "tree|3|Survival",
        "t|300001|3|0|0|5|1|1|Traps|",
        "p|100003|100001|5",
        "p|100003|100002|3",
        "g|100003|11001|5",
        "g|100004|11002|10",
        "m|11000|100001 100002 100003 100004",
        "m|11001|100001 100002",
        "m|11002|100001 100003",
        "m|12000|200001",
        "m|13000|300001",
        "b|public-hunter-beast-mastery-guide|1|0|0|Beast layout|From a guide.|LW2:HUNTER:Beast layout:1a:21d8",
        "bp|100001",
        "x|HUNTER|Fifty points|The published build has 50 points, not 51.",
    };
}

inline std::vector<std::string> both_fixture_lines() {
    std::vector<std::string> lines = era_fixture_lines();
    for (std::string& line : forever_fixture_lines())
        lines.push_back(std::move(line));
    return lines;
}

}  // namespace hub::test
