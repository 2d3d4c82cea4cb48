#pragma once

// The plan being edited: one class's points in the order they are spent, one a level from the
// game's first talent level on, and the rules every change obeys.

#include <map>
#include <string>
#include <vector>

#include "planners/talents/talent_data.h"

namespace hub {

struct TalentOutcome {
    int code = 0;
    int talent = 0;
    int needed = 0;
    int so_far = 0;
    int tree = 0;
    std::vector<TalentArrow> required;
    int blocking = 0;
};

struct TalentOrderEntry {
    int level = 0;
    int talent = 0;
    int rank = 0;
};

TalentOutcome check_point(const TalentClass& talent_class, const std::map<int, int>& ranks, int talent);
TalentOutcome check_point_list(const TalentClass& talent_class, const TalentGame& game, const std::vector<int>& points);

class TalentBuild {
public:
    TalentBuild(const TalentClass* talent_class, const TalentGame& game);

    const TalentClass* talent_class;
    TalentGame game;
    std::vector<int> spent;
    int level = 0;

    int points_at_level() const;
    int points_left() const;
    int ranks_of(int talent) const;
    int points_in_tree(int tree) const;
    std::string tree_points_text() const;
    int requirement_check(int talent) const;
    std::vector<TalentOrderEntry> order() const;

    TalentOutcome check_add(int talent) const;
    TalentOutcome check_remove(int talent) const;

    TalentOutcome add_point(int talent);
    TalentOutcome remove_point(int talent);
    void clear();
    void set_level(int new_level);
    TalentOutcome load_build(const ReadyBuild& build);

private:
    std::map<int, int> ranks() const;
};

}  // namespace hub
