/*
 * Checks and edits a talent plan kept as one list of talent ids in spending order; ranks, tree
 * totals and levels are worked out from it when asked for. check_point tests one more point
 * against the ranks so far, and check_point_list replays a whole list through it. add_point and
 * remove_point change the list only when their check gives code 0, and load_build replays a ready
 * build before taking it over. A refusal carries a numbered code and the details that go with it.
 */
#include "planners/talents/talent_build.h"

#include <algorithm>

namespace hub {

// The first rule that fails decides the code: 1 unknown talent, 2 already at full rank, 5 a gate,
// 6 the arrows. ranks must hold only the points spent before this one. Level and total points are
// left to the callers.
TalentOutcome check_point(const TalentClass& talent_class, const std::map<int, int>& ranks, int talent) {
    TalentOutcome outcome;
    outcome.talent = talent;
    const Talent* found = talent_class.find_talent(talent);
    if (!found) {
        outcome.code = 1;
        return outcome;
    }
    auto rank_of = [&](int id) {
        const auto it = ranks.find(id);
        return it == ranks.end() ? 0 : it->second;
    };
    if (rank_of(talent) >= found->max_rank) {
        outcome.code = 2;
        return outcome;
    }
    // Every gate must hold. With 3 and 1 points in the talents of a group and a gate of 5, the sum
    // is 4, so the outcome is code 5 with needed 5 and so_far 4.
    for (const TalentGate& gate : found->gates) {
        int sum = 0;
        const auto group = talent_class.groups.find(gate.group);
        if (group != talent_class.groups.end()) {
            for (const int id : group->second)
                sum += rank_of(id);
        }
        if (sum < gate.points) {
            outcome.code = 5;
            outcome.needed = gate.points;
            outcome.so_far = sum;
            outcome.tree = found->tree;
            return outcome;
        }
    }
    if (!found->arrows.empty()) {
        // Unlike gates, one met arrow is enough. A refusal hands back the whole arrow list.
        const bool met = std::any_of(found->arrows.begin(), found->arrows.end(),
                                     [&](const TalentArrow& arrow) { return rank_of(arrow.talent) >= arrow.points; });
        if (!met) {
            outcome.code = 6;
            outcome.required = found->arrows;
            return outcome;
        }
    }
    return outcome;
}

// Order matters: a talent listed before the points that open it is refused even if the final
// totals would do. The outcome names the first failing point, which check_remove reports as
// blocking; code 3 names no talent.
TalentOutcome check_point_list(const TalentClass& talent_class, const TalentGame& game,
                               const std::vector<int>& points) {
    if (static_cast<int>(points.size()) > game.points) {
        TalentOutcome full;
        full.code = 3;
        return full;
    }
    std::map<int, int> ranks;
    for (const int talent : points) {
        TalentOutcome outcome = check_point(talent_class, ranks, talent);
        if (outcome.code != 0) return outcome;
        ++ranks[talent];
    }
    return {};
}

// The class is held by pointer and not owned, so it must outlive the build and must not be null.
// The game is copied.
TalentBuild::TalentBuild(const TalentClass* talent_class_in, const TalentGame& game_in)
    : talent_class(talent_class_in), game(game_in), level(game_in.max_level) {}

// One point a level, capped by the game: with first level 10 and 51 points, level 9 gives 0, level
// 12 gives 3 and level 60 gives 51.
int TalentBuild::points_at_level() const { return std::min(game.points, std::max(0, level - game.first_level + 1)); }

// Goes negative when the level is lowered below what the spent points need, because set_level
// removes none.
int TalentBuild::points_left() const { return points_at_level() - static_cast<int>(spent.size()); }

int TalentBuild::ranks_of(int talent) const { return static_cast<int>(std::count(spent.begin(), spent.end(), talent)); }

int TalentBuild::points_in_tree(int tree) const {
    int count = 0;
    for (const int id : spent) {
        const Talent* talent = talent_class->find_talent(id);
        if (talent && talent->tree == tree) ++count;
    }
    return count;
}

std::string TalentBuild::tree_points_text() const {
    return std::to_string(points_in_tree(0)) + " / " + std::to_string(points_in_tree(1)) + " / " +
           std::to_string(points_in_tree(2));
}

int TalentBuild::requirement_check(int talent) const {
    const Talent* found = talent_class->find_talent(talent);
    int most = 0;
    if (found) {
        for (const TalentGate& gate : found->gates)
            most = std::max(most, gate.points);
    }
    return most;
}

std::vector<TalentOrderEntry> TalentBuild::order() const {
    std::vector<TalentOrderEntry> entries;
    std::map<int, int> ranks;
    for (std::size_t i = 0; i < spent.size(); ++i) {
        // The level follows from the position and the rank is a running count: from level 10,
        // points 7, 7, 9 give level 10 rank 1, level 11 rank 2, and level 12 rank 1 of talent 9.
        entries.push_back({game.first_level + static_cast<int>(i), spent[i], ++ranks[spent[i]]});
    }
    return entries;
}

std::map<int, int> TalentBuild::ranks() const {
    std::map<int, int> counted;
    for (const int id : spent)
        ++counted[id];
    return counted;
}

TalentOutcome TalentBuild::check_add(int talent) const {
    TalentOutcome outcome;
    outcome.talent = talent;
    if (!talent_class->find_talent(talent)) {
        outcome.code = 1;
        return outcome;
    }
    if (static_cast<int>(spent.size()) >= game.points) {
        outcome.code = 3;
        return outcome;
    }
    outcome = check_point(*talent_class, ranks(), talent);
    if (outcome.code != 0) return outcome;
    // Tested last, so code 4 means that only the level stands in the way.
    if (points_at_level() - static_cast<int>(spent.size()) <= 0) outcome.code = 4;
    return outcome;
}

TalentOutcome TalentBuild::check_remove(int talent) const {
    TalentOutcome outcome;
    outcome.talent = talent;
    if (!talent_class->find_talent(talent)) {
        outcome.code = 1;
        return outcome;
    }
    const auto last = std::find(spent.rbegin(), spent.rend(), talent);
    if (last == spent.rend()) {
        outcome.code = 7;
        return outcome;
    }
    std::vector<int> shortened = spent;
    // The distance to rend is the position plus one: for 5 in {5, 7, 5} it is 3, so index 2 is
    // erased from the copy.
    shortened.erase(shortened.begin() + (std::distance(last, spent.rend()) - 1));
    const TalentOutcome later = check_point_list(*talent_class, game, shortened);
    if (later.code != 0) {
        outcome.code = 8;
        outcome.blocking = later.talent;
    }
    return outcome;
}

TalentOutcome TalentBuild::add_point(int talent) {
    TalentOutcome outcome = check_add(talent);
    if (outcome.code == 0) spent.push_back(talent);
    return outcome;
}

TalentOutcome TalentBuild::remove_point(int talent) {
    TalentOutcome outcome = check_remove(talent);
    if (outcome.code == 0) {
        const auto last = std::find(spent.rbegin(), spent.rend(), talent);
        // base() points one past the element a reverse iterator refers to, so it is taken from the
        // next one to erase the found point itself.
        spent.erase(std::next(last).base());
    }
    return outcome;
}

void TalentBuild::clear() { spent.clear(); }

void TalentBuild::set_level(int new_level) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    level = std::clamp(new_level, game.first_level, std::max(game.first_level, game.max_level));
}

TalentOutcome TalentBuild::load_build(const ReadyBuild& build) {
    TalentOutcome outcome = check_point_list(*talent_class, game, build.points);
    if (outcome.code != 0) return outcome;
    spent = build.points;
    const int last_level = game.first_level + static_cast<int>(spent.size()) - 1;
    // The level is only ever raised here, just far enough for the points: 31 points from first
    // level 10 need level 40.
    if (level < last_level) set_level(last_level);
    return outcome;
}

}  // namespace hub
