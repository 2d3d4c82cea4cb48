#pragma once

// The built-in talent knowledge: every class's three trees, the rules that tie talents together
// and the ready-made builds, read from short '|'-separated lines once and then only read.

#include <map>
#include <string>
#include <vector>

namespace hub {

// Game index of the talent planner: 0 Classic Era, 1 WoW Forever.
inline constexpr int talent_game_count = 2;

struct TalentGame {
    // True once the game's line was read.
    bool present = false;
    std::string tag;
    std::string alphabet;
    int first_level = 0;
    int max_level = 0;
    int points = 0;
};

struct TalentArrow {
    int talent = 0;
    int points = 0;
};

struct TalentGate {
    int group = 0;
    int points = 0;
};

struct Talent {
    int id = 0;
    int tree = 0;
    int row = 0;
    int column = 0;
    int max_rank = 0;
    int icon = 0;
    int spell = 0;
    int index = 0;
    std::string name;
    std::string text;
    std::vector<TalentArrow> arrows;
    std::vector<TalentGate> gates;
};

struct TalentTree {
    std::string name;
    std::vector<int> talents;
};

struct ReadyBuild {
    std::string id;
    std::string title;
    std::string description;
    std::string import_text;
    int main_tree = 0;
    bool ordered = true;
    bool level60 = false;
    std::vector<int> points;
};

struct LeftOutBuild {
    std::string title;
    std::string reason;
};

struct TalentClass {
    int game = 0;
    std::string token;
    std::string name;
    int rows = 0;
    std::vector<TalentTree> trees;
    std::vector<Talent> talents;
    std::map<int, std::vector<int>> groups;
    std::vector<ReadyBuild> builds;
    std::vector<LeftOutBuild> left_out;

    const Talent* find_talent(int id) const;
    const ReadyBuild* find_build(const std::string& id) const;
};

struct TalentData {
    bool ok = false;
    std::string error;
    std::vector<TalentGame> games = std::vector<TalentGame>(talent_game_count);
    std::vector<TalentClass> classes;

    // Sorted by name, byte order.
    std::vector<const TalentClass*> classes_of(int game) const;
    const TalentClass* find_class(int game, const std::string& token) const;
    // True only when the game has classes to plan for: a game line alone (this build ships no
    // WoW Forever talents) must not lead to an empty planner.
    bool has_game(int game) const;
};

// The one parsed value of the built-in lines, made on first use.
const TalentData& talent_data();
TalentData load_talent_lines();
// The built-in lines in their fixed order, without line ends.
std::vector<std::string> built_in_talent_lines();

// Never throws: a bad text gives ok false and an error naming the line and what is wrong.
TalentData parse_talent_data(const std::vector<std::string>& lines);
TalentData talent_data_error(TalentData& data, std::size_t line_index, const std::string& message);
std::vector<std::string> split_talent_line(const std::string& text, char separator);
bool parse_id_list(const std::string& text, std::vector<int>& ids);
// 1 to 9 ASCII digits and nothing else.
bool parse_talent_number(const std::string& text, int& value);

// What the planner says for a game version whose talents this build does not carry.
std::string no_talent_data_text(int game);

}  // namespace hub
