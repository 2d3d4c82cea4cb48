/*
 * Turns the planner's segments into the ordered list of things the player does: train, get a tool,
 * learn a recipe, then craft, gather or fish. StepBuilder walks the segments once and places each
 * preparation just before the stretch that first needs it. A segment with a training inside is cut
 * there, and its count is shared out over the pieces. The fee, tool and recipe totals grow as
 * their steps are added, so a builder serves for one pass.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "planners/professions/planner/plan_assembly.h"
#include "planners/professions/planner/plan_math.h"

namespace hub {

namespace {

using Counts = std::map<std::int64_t, std::int64_t>;

constexpr int deepest_expansion = 3;  // four levels of made intermediates are opened at most
constexpr double count_slack = 0.05;
const std::string high_level_mark = " (high level)";

class StepBuilder {
public:
    // result_ refers to the result inside the plan, and the two flag lists match its tools and
    // recipes by index, so those lists must not change size while building.
    StepBuilder(const Planner& planner, ProfHubPlan& plan)
        : planner_(planner),
          plan_(plan),
          result_(plan.result),
          tool_added_(plan.result.tools.size(), false),
          recipe_added_(plan.result.recipes_to_learn.size(), false) {}

    void build() {
        for (const ProfSegment& segment : result_.segments) {
            trainings_up_to(segment.from);
            tools_up_to(segment.from);
            recipes_of(segment);
            stretches_of(segment);
        }
        // Without a limit this takes the trainings that no segment reached, so none is dropped
        // from the end of the plan.
        trainings_up_to(std::nullopt);
    }

private:
    // Trainings come in skill order, so one running index takes each once.
    void trainings_up_to(std::optional<int> skill) {
        while (next_training_ < result_.trainings.size() &&
               (!skill || result_.trainings[next_training_].skill <= *skill)) {
            add_training_step(result_.trainings[next_training_]);
            ++next_training_;
        }
    }

    void add_training_step(const RankTraining& training) {
        // A training without a rank gets no step, though the running index still moves past it.
        if (training.rank == nullptr) return;
        const ProfRank& rank = *training.rank;
        ProfPlanStep step;
        step.kind = ProfPlanStep::training;
        step.from = step.to = training.skill;
        step.name = rank.name;
        step.source = rank.source.empty() ? "trainer" : rank.source;
        step.detail = step.source == "book" ? rank.bookName : step.source == "quest" ? rank.questTitle : rank.hint;
        step.cap = rank.max;
        step.min_level = rank.minLevel;
        step.cost = rank.fee;
        plan_.fees_total = plan_math::add(plan_.fees_total, rank.fee);
        ++plan_.training_count;
        plan_.steps.push_back(std::move(step));
    }

    void tools_up_to(int skill) {
        for (std::size_t t = 0; t < result_.tools.size(); ++t) {
            const ToolRow& tool = result_.tools[t];
            // The whole list is searched each time because nothing here relies on the tools being
            // sorted by skill; the flag keeps a tool from appearing twice.
            if (tool_added_[t] || tool.skill > skill) continue;
            tool_added_[t] = true;
            ProfPlanStep step;
            step.kind = ProfPlanStep::tool;
            step.from = step.to = tool.skill;
            step.name = tool.name;
            step.count = tool.owned ? 0 : 1;
            step.made_by_profession = tool.made_by != nullptr;
            // An owned tool costs nothing, and one the profession makes carries no price either.
            // Only a tool to buy adds to the total or is marked as unpriced.
            if (!tool.owned && tool.made_by == nullptr) {
                if (std::optional<std::int64_t> price = planner_.buy_price(tool.item)) {
                    step.cost = *price;
                    plan_.tools_total = plan_math::add(plan_.tools_total, *price);
                } else {
                    step.unpriced = 1;
                }
            }
            plan_.steps.push_back(std::move(step));
        }
    }

    void recipes_of(const ProfSegment& segment) {
        if (segment.recipe == nullptr) return;
        for (std::size_t r = 0; r < result_.recipes_to_learn.size(); ++r) {
            const RecipeToLearn& learn = result_.recipes_to_learn[r];
            // The flag ties the recipe to the first segment that uses it; later segments with the
            // same recipe add no second step.
            if (recipe_added_[r] || learn.recipe != segment.recipe) continue;
            recipe_added_[r] = true;
            ProfPlanStep step;
            step.kind = ProfPlanStep::recipe;
            step.from = step.to = learn.skill;
            step.name = learn.recipe->name;
            step.source = learn.way;
            step.detail = learn.recipe->recipeName;
            step.limited = learn.way == "vendor" && learn.recipe->limited;
            // A recipe to find has no price to pay, but what it would cost still counts in the total.
            if (learn.way != "drop") step.cost = learn.cost;
            plan_.recipes_total = plan_math::add(plan_.recipes_total, learn.cost);
            plan_.steps.push_back(std::move(step));
        }
    }

    // How much of the segment's attempts a stretch of it takes.
    double stretch_weight(const ProfSegment& segment, int from, int to) const {
        // Only the proportion between the weights of one segment matters, so each kind of segment
        // may measure in its own unit.
        if (segment.kind == "fish") {
            double weight = 0;
            for (int skill = from; skill < to; ++skill)
                weight += planner_.numbers.catches_per_point(skill);
            return weight;
        }
        SkillLevels levels;
        if (segment.recipe != nullptr) {
            levels = planner_.recipe_levels(*segment.recipe);
        } else if (segment.node != nullptr) {
            levels = planner_.node_levels(*segment.node);
        } else {
            return to - from;
        }
        double weight = 0;
        for (int skill = from; skill < to; ++skill) {
            const double chance = skill_chance(levels, skill);
            // Outside the skill range of the recipe or node, or with no chance of a point, the
            // whole stretch falls back to its width in skill points. The negated test also catches
            // not-a-number, and it keeps the division below from dividing by zero.
            if (skill < levels.learn || skill >= levels.grey || !(chance > 0)) return to - from;
            // The expected attempts for one point: a chance of 0.5 adds 2, a chance of 0.25 adds
            // 4.
            weight += 1 / chance;
        }
        return weight;
    }

    // A training inside a segment cuts it, so the trainer visit stands where the skill needs it.
    void stretches_of(const ProfSegment& segment) {
        std::vector<int> cuts{segment.from};
        // Trainings before next_training_ already have their steps.
        for (std::size_t t = next_training_; t < result_.trainings.size(); ++t) {
            const int skill = result_.trainings[t].skill;
            // A training exactly at either end needs no cut. One at the upper end is placed by the
            // next segment, or by the last call in build.
            if (skill > segment.from && skill < segment.to) cuts.push_back(skill);
        }
        cuts.push_back(segment.to);

        std::vector<double> weights;
        double total = 0;
        for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
            weights.push_back(stretch_weight(segment, cuts[j], cuts[j + 1]));
            total += weights.back();
        }
        // Without usable weights the division below still has a valid divisor.
        if (!(total > 0)) total = 1;

        const std::int64_t count = segment.count;
        std::int64_t highest_share = 0;
        double running = 0;
        for (std::size_t j = 0; j < weights.size(); ++j) {
            const bool last = j + 1 == weights.size();
            running += weights[j];
            // Shares are running totals, not separate roundings, so the pieces add up to the
            // segment's count. With a count of 10 and weights 1 and 2, the first share is 3.33 -
            // 0.05 rounded up, so 4, and the last piece gets the other 6. The slack keeps a tiny
            // excess such as 3.03 from costing a whole extra attempt.
            std::int64_t share = count;
            if (!last)
                share =
                    std::min(plan_math::ceil_whole(running / total * static_cast<double>(count) - count_slack), count);
            const std::int64_t stretch_count = std::max<std::int64_t>(plan_math::sub(share, highest_share), 0);
            highest_share = std::max(highest_share, share);
            add_stretch_step(segment, cuts[j], cuts[j + 1], stretch_count);
            // Puts the training between the two pieces it separates. After the last piece it is
            // left to the next segment, which starts with the same call.
            if (!last) trainings_up_to(cuts[j + 1]);
        }
    }

    void add_stretch_step(const ProfSegment& segment, int from, int to, std::int64_t count) {
        ProfPlanStep step;
        step.kind = segment.kind == "fish"   ? ProfPlanStep::fish
                    : segment.kind == "mine" ? ProfPlanStep::gather
                                             : ProfPlanStep::craft;
        step.from = from;
        step.to = to;
        step.count = count;
        if (segment.recipe != nullptr) {
            craft_details(*segment.recipe, step);
        } else if (segment.node != nullptr) {
            step.name = segment.node->name;
            for (std::size_t z = 0; z < segment.zones.size(); ++z) {
                // The length is checked because the zone list and its flags are separate lists.
                const bool high = z < segment.zones_high.size() && segment.zones_high[z];
                step.zones.push_back(segment.zones[z].name + (high ? high_level_mark : std::string()));
            }
        } else {
            step.name = segment.name;
        }
        plan_.steps.push_back(std::move(step));
    }

    void craft_details(const ProfRecipe& recipe, ProfPlanStep& step) {
        step.enchant = !recipe.target.empty();
        // An enchant goes by the recipe's name even if makes is set, and so does a recipe that
        // makes no item.
        if (step.enchant || recipe.makes == 0) {
            step.name = recipe.name;
        } else {
            step.name = recipe.makesName.empty() ? planner_.data.item_name(recipe.makes) : recipe.makesName;
        }
        // The step lists its direct reagents, while the cost is taken from the opened materials
        // gathered here. Reagents that share a raw material are merged, so it is priced once with
        // the full quantity. Owned stock is not subtracted, so the step costs need not add up to
        // the plan's material total.
        Counts bought;
        for (const Reagent& reagent : recipe.reagents) {
            const std::int64_t used = plan_math::mul(reagent_count(reagent), step.count);
            step.materials.push_back(StepMaterial{reagent.item, planner_.data.item_name(reagent.item), used,
                                                  result_.made.count(reagent.item) != 0});
            expand_materials(reagent.item, used, 0, bought);
        }
        std::int64_t cost = 0;
        for (const auto& [item, quantity] : bought) {
            auto shopping = result_.shopping.find(item);
            // A mined material is skipped before the price lookup, so it counts neither as a cost
            // nor as unpriced.
            if (shopping != result_.shopping.end() && shopping->second.way == "mine") continue;
            if (std::optional<std::int64_t> price = planner_.buy_price(item)) {
                cost = plan_math::add(cost, plan_math::mul(*price, quantity));
            } else {
                ++step.unpriced;
            }
        }
        // A partial sum is kept beside the unpriced count. An explicit 0 means nothing has to be
        // paid for; when no material has a price, the cost stays unset.
        if (cost != 0) {
            step.cost = cost;
        } else if (step.unpriced == 0) {
            step.cost = 0;
        }
    }

    // What a craft's materials come to once the intermediates the plan makes are opened up.
    void expand_materials(std::int64_t item, std::int64_t count, int depth, Counts& out) const {
        // Stops at anything the plan does not make, or once the depth limit is passed, and books
        // the item itself. The limit also ends recipes that lead back to each other.
        auto made = result_.made.find(item);
        if (made == result_.made.end() || depth > deepest_expansion || made->second.recipe == nullptr) {
            out[item] = plan_math::add(out[item], count);
            return;
        }
        const ProfRecipe& recipe = *made->second.recipe;
        // Crafts are rounded up to whole ones: 5 wanted at two per craft take 3 crafts, and a
        // reagent used 4 at a time is then needed 12 times. A count of 0 skips ceil_div, which
        // expects an amount above 0.
        const std::int64_t crafts = count > 0 ? plan_math::ceil_div(count, made_per_craft(recipe)) : 0;
        for (const Reagent& reagent : recipe.reagents)
            expand_materials(reagent.item, plan_math::mul(crafts, reagent_count(reagent)), depth + 1, out);
    }

    const Planner& planner_;
    ProfHubPlan& plan_;
    const PlannerResult& result_;
    // The first training without a step yet; stretches_of also starts its search for cuts here.
    std::size_t next_training_ = 0;
    std::vector<bool> tool_added_;
    std::vector<bool> recipe_added_;
};

}  // namespace

void add_plan_steps(const Planner& planner, ProfHubPlan& plan) { StepBuilder(planner, plan).build(); }

}  // namespace hub
