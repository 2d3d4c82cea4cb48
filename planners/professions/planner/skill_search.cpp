/*
 * Finds the way from a start skill to a goal with the lowest total score, as a shortest path over
 * skill points. The goal is first lowered to what the character's level allows, then each usable
 * recipe or node becomes a candidate with a score for one attempt. The search tries stretches of
 * each candidate and records for every skill it reaches the best cost and the stretch that led
 * there. Walking those records back gives the segments. If the goal stays out of reach, recipes
 * that must be found join in and the search goes on from where it stopped. The materials pass
 * comes last, as it works from the chosen segments.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "planners/professions/planner/plan_math.h"
#include "planners/professions/planner/planner.h"

namespace hub {

namespace {

constexpr int top_skill = 300;
// Skills index the arrays directly, so a goal of up to 300 fits.
constexpr int skill_slots = 302;  // skills 0 to 301
constexpr double fastest_learn_weight = 0.02;
constexpr double count_slack = 0.05;  // 2.96 expected attempts read as 3, 3.04 still as 3
constexpr double unreached = std::numeric_limits<double>::infinity();

// The last stretch of the best way to a skill: where it began, the index of its candidate and its
// expected attempts. At -1 no stretch has led there.
struct Predecessor {
    int from = -1;
    int candidate = -1;
    double attempts = 0;
};

// best[k] is the lowest cost found from the start to skill k, and predecessor[k] is the stretch
// that gave it; the two are written together. Predecessors refer to candidates by index, so
// candidates may be appended between passes but not removed or reordered.
struct SkillSearch {
    Planner& planner;
    const Profession& profession;
    int goal = 0;
    std::vector<StepCandidate> candidates;
    std::array<double, skill_slots> best{};
    std::array<Predecessor, skill_slots> predecessor{};
};

struct Piece {
    int from = 0;
    int to = 0;
    int candidate = 0;
    double attempts = 0;
};

// The cap of the rank a skill is in: no stretch may run past it, whatever is trained.
int rank_cap_above(const Profession& profession, int skill) {
    // The ranks must be in rising order, as the first cap above the skill is taken. With caps 75
    // and 150, skill 74 gives 75 and skill 75 gives 150, so a stretch that starts at a cap belongs
    // to the next rank.
    for (const ProfRank& rank : profession.ranks)
        if (rank.max > skill) return rank.max;
    return top_skill;
}

// Stretches only lead upwards, so when the loop comes to a skill its best cost is final and one
// rising pass is enough. The start must already have a cost. Results of an earlier pass are kept
// and only improved on, which lets planner_run call this again with more candidates.
void relax_from(SkillSearch& search, int start) {
    Planner& planner = search.planner;
    const bool crafting = search.profession.kind == "crafting";
    const std::int64_t max_segment = planner.numbers.maxSegment;
    // What learning each candidate costs is the same at every skill.
    std::vector<double> fixed(search.candidates.size(), 0);
    for (std::size_t j = 0; j < search.candidates.size(); ++j) {
        const ProfRecipe* recipe = search.candidates[j].recipe;
        // Only a crafting recipe the character doesn't know yet carries a fee. In fastest mode it
        // is scaled down like other money, to stay comparable with scores made mostly of time.
        if (crafting && recipe != nullptr && !planner.recipe_known(*recipe)) {
            const double fee = static_cast<double>(planner.learn_source(*recipe).cost);
            fixed[j] = planner.fastest ? fastest_learn_weight * fee : fee;
        }
    }

    for (int i = std::max(start, 0); i < search.goal; ++i) {
        const double from_cost = search.best[i];
        if (from_cost == unreached) continue;
        // A stretch ends at the goal, at the rank's cap or after maxSegment points, whichever
        // comes first.
        const int last = static_cast<int>(std::min<std::int64_t>(
            {search.goal, rank_cap_above(search.profession, i), static_cast<std::int64_t>(i) + max_segment}));
        for (std::size_t j = 0; j < search.candidates.size(); ++j) {
            const StepCandidate& candidate = search.candidates[j];
            const SkillLevels& levels = candidate.levels;
            if (!(levels.learn <= i && i < levels.grey)) continue;
            // The learning cost is charged once for the stretch, not for each point, so a recipe
            // with a fee pays off better the longer it is used.
            double cost = fixed[j];
            double attempts = 0;
            // The stretch grows by one point a turn: k is the skill reached and l the one the
            // attempts are made at. At a chance of 0.5 a point takes 2 expected attempts, so a
            // score of 40 adds 80. Each length is offered as an end, as a short stretch may be
            // best for one skill and a longer one for another. The test for a chance above 0 also
            // guards the divisions.
            for (int k = i + 1; k <= last; ++k) {
                const int l = k - 1;
                const double chance = skill_chance(levels, l);
                if (l < levels.learn || l >= levels.grey || !(chance > 0)) break;
                cost += candidate.score / chance;
                attempts += 1 / chance;
                // Strict: on equal costs the lower start and the earlier candidate keep the skill.
                if (search.best[k] > from_cost + cost) {
                    search.best[k] = from_cost + cost;
                    search.predecessor[k] = Predecessor{i, static_cast<int>(j), attempts};
                }
            }
        }
    }
}

// Looking down from the goal finds the furthest skill with a cost; with none above the start, the
// start itself is the answer.
int highest_reached(const SkillSearch& search, int start) {
    for (int k = search.goal; k > start; --k)
        if (search.best[k] != unreached) return k;
    return start;
}

// The score covers one craft with its materials picked from depth 0. The fee and the chance of a
// point are left to relax_from, as they depend on the stretch and the skill.
StepCandidate recipe_candidate(Planner& planner, const Profession& profession, const ProfRecipe& recipe) {
    const ItemSource cost = planner.craft_cost(profession, recipe, 0);
    // One more copper a craft, so that of two free recipes the one with fewer attempts wins.
    return StepCandidate{&recipe, nullptr, planner.score(cost.money, cost.weighted_time) + 1,
                         planner.recipe_levels(recipe)};
}

std::string colour_note(const Profession& profession) {
    if (!profession.hasForever || profession.foreverChecked < 1)
        return "Recipe colours are Classic 1.12 values (unverified for WoW Forever); they self-correct when you open "
               "the profession window.";
    if (profession.foreverLearnDerived < 1)
        return "Recipe colours are from the WoW Forever game files; trainers, fees and materials are Classic 1.12 "
               "values (unverified).";
    return "Recipe colours are from the WoW Forever game files; learn skills are our estimate; the rest is Classic "
           "1.12 (unverified).";
}

// Returns the goal the plan can reach: lower than asked when a rank needs a higher character level.
int plan_trainings(const Planner& planner, PlannerResult& result, const Profession& profession, int start, int goal) {
    const PlannerInput& input = planner.input;
    int prev = 0;
    for (const ProfRank& rank : profession.ranks) {
        // A rank is needed if the plan enters it, the start is below its cap and it isn't trained
        // yet. With caps 75, 150, 225 and 300, start 60, goal 200 and 75 trained, that is the
        // ranks to 150 and 225.
        const bool needed = prev < goal && start < rank.max && input.trained_cap < rank.max;
        if (needed) {
            if (input.level < rank.minLevel) {
                // The plan can go no further than the previous cap, but a start already past that
                // cap must not be moved back; the stop then equals the start and nothing is left
                // to plan.
                const int stop = std::max(std::min(prev, goal), start);
                result.notes.push_back(rank.name + " (up to " + std::to_string(rank.max) + ") needs character level " +
                                       std::to_string(rank.minLevel) + "; plan stops at " + std::to_string(stop) +
                                       " for now.");
                result.level_stop = LevelStop{rank.name, rank.minLevel, stop};
                return stop;
            }
            // Training falls due at the previous cap, or at once if the start is already beyond
            // it.
            result.trainings.push_back(RankTraining{std::max(prev, start), &rank});
        }
        prev = rank.max;
    }
    return goal;
}

void gathering_candidates(SkillSearch& search) {
    Planner& planner = search.planner;
    // This is Planner::score for no money and one node's time, so each node costs the same per
    // attempt and the chance of a point decides between them.
    const double score = planner.fastest ? planner.numbers.secondsPerNode * 100
                                         : planner.numbers.secondsPerNode * planner.numbers.copperPerSecond;
    // A node counts if at least one of its zones starts no more than 3 levels above the character:
    // at level 20, a zone from level 23 still does.
    const std::int64_t reach = static_cast<std::int64_t>(planner.input.level) + 3;
    for (const ProfNode& node : search.profession.nodes) {
        if (!node.usable) continue;
        const bool near = std::any_of(node.zones.begin(), node.zones.end(),
                                      [reach](const ProfZone& zone) { return zone.minLevel <= reach; });
        if (near) search.candidates.push_back(StepCandidate{nullptr, &node, score, planner.node_levels(node)});
    }
}

// The recipes of a crafting profession the character may use now; the ones it would have to find
// are returned for a second try.
std::vector<const ProfRecipe*> recipe_candidates(SkillSearch& search) {
    std::vector<const ProfRecipe*> found;
    for (const ProfRecipe& recipe : search.profession.recipes) {
        std::string reason;
        if (search.planner.recipe_available(recipe, false, &reason)) {
            // Only recipes open to the character now are priced here; the found ones wait, as
            // pricing them is needless if the goal is reached without them.
            search.candidates.push_back(recipe_candidate(search.planner, search.profession, recipe));
        } else if (reason == "drop" && search.planner.recipe_available(recipe, true, nullptr)) {
            // The second question, with found recipes allowed, drops those that something else
            // also bars, such as reputation or a cooldown.
            found.push_back(&recipe);
        }
    }
    return found;
}

// Each predecessor starts below its skill, so the walk back ends at the start, and the pieces come
// out last first. Neighbours with the same candidate, split by a cap or the segment limit, are
// joined: 60-75 with 20 attempts and 75-90 with 30 become 60-90 with 50. Joining before
// path_segment rounds means one rounding, not two.
std::vector<Piece> path_pieces(const SkillSearch& search, int start, int reached) {
    std::vector<Piece> pieces;
    for (int k = reached; k > start;) {
        const Predecessor& p = search.predecessor[k];
        pieces.push_back(Piece{p.from, k, p.candidate, p.attempts});
        k = p.from;
    }
    std::reverse(pieces.begin(), pieces.end());
    std::vector<Piece> merged;
    for (const Piece& piece : pieces) {
        if (!merged.empty() && merged.back().candidate == piece.candidate) {
            merged.back().to = piece.to;
            merged.back().attempts += piece.attempts;
        } else {
            merged.push_back(piece);
        }
    }
    return merged;
}

ProfSegment path_segment(Planner& planner, const StepCandidate& candidate, const Piece& piece) {
    ProfSegment segment;
    segment.from = piece.from;
    segment.to = piece.to;
    segment.amount = piece.attempts;
    // The exact expectation stays in amount and only the count is rounded up. Past the slack it
    // goes to the next whole attempt: 3.06 gives 4.
    segment.count = plan_math::ceil_whole(piece.attempts - count_slack);
    // A candidate has either a node or a recipe, so without a node the recipe can be read.
    if (candidate.node != nullptr) {
        segment.name = candidate.node->name;
        segment.kind = "mine";
        segment.node = candidate.node;
        planner.node_zones(*candidate.node, segment);
    } else {
        segment.name = candidate.recipe->name;
        segment.kind = candidate.recipe->target.empty() ? "craft" : "enchant";
        segment.recipe = candidate.recipe;
    }
    return segment;
}

}  // namespace

PlannerResult planner_run(Planner& planner) {
    const PlannerInput& input = planner.input;
    PlannerResult result;
    result.profession = input.profession;
    result.strategy = planner.fastest ? "fastest" : "cheapest";
    result.mine_own = input.mine_own;
    const Profession* profession = planner.data.find_profession(input.profession);
    if (profession == nullptr || profession->ranks.empty()) {
        result.message = "No data for " + input.profession + " yet.";
        return result;
    }

    result.planned = true;
    result.kind = profession->kind;
    // A start of at least 1 and a goal of at most 300 keep the search inside its arrays.
    const int start = std::max(input.start, 1);
    int goal = std::min(input.goal, top_skill);
    result.start = start;
    if (!profession->verified) result.notes.push_back(colour_note(*profession));

    // This must come before the search, which takes the lowered goal as its upper bound.
    goal = plan_trainings(planner, result, *profession, start, goal);
    result.end = goal;
    // Nothing to raise, either as asked or because a level requirement stopped the plan at the
    // start.
    if (start >= goal) {
        materials_pass(planner, result, *profession);
        return result;
    }
    if (profession->kind == "fishing") {
        fishing_segments(planner, result, *profession, start, goal);
        materials_pass(planner, result, *profession);
        result.end = goal;
        return result;
    }

    SkillSearch search{planner, *profession, goal, {}, {}, {}};
    std::vector<const ProfRecipe*> found;
    if (profession->kind == "gathering") {
        gathering_candidates(search);
    } else {
        found = recipe_candidates(search);
    }

    // The arrays begin as zeros, which would read as every skill being reached for free, so they
    // must be filled before the start gets its cost of 0.
    search.best.fill(unreached);
    search.best[start] = 0;
    relax_from(search, start);
    int reached = highest_reached(search, start);

    if (reached < goal && !found.empty()) {
        for (const ProfRecipe* recipe : found)
            search.candidates.push_back(recipe_candidate(planner, *profession, *recipe));
        // Going on from the skill reached, not from the start, keeps the part already covered free
        // of recipes that have to be found. The earlier candidates take part again and may follow
        // once a found recipe has bridged the gap.
        relax_from(search, reached);
        const int further = highest_reached(search, start);
        if (further > reached) {
            result.found_recipes_from = reached;
            result.notes.push_back("No trainer or vendor recipe covers " + std::to_string(reached) + "-" +
                                   std::to_string(further) + "; those steps use recipes you have to find.");
        }
        reached = further;
    }
    if (reached < goal)
        result.notes.push_back("No known recipe covers " + std::to_string(reached) + "-" + std::to_string(goal) +
                               " with your options.");
    // The plan ends where the search got to, which may be short of the goal.
    result.end = reached;

    for (const Piece& piece : path_pieces(search, start, reached))
        result.segments.push_back(path_segment(planner, search.candidates[piece.candidate], piece));

    materials_pass(planner, result, *profession);
    return result;
}

}  // namespace hub
