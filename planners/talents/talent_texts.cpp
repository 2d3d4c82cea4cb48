/*
 * Turns a talent plan, or the outcome of a change to it, into the English sentences shown to the
 * user. The functions keep no state and change no plan: they read their arguments and return new
 * text, so the caller must pass the plan as it stands at the moment described. Lookups go through
 * find_in and tree_of, which can answer null for an unknown id or a missing class; the callers
 * then use neutral words, skip the entry or return an empty text.
 */
#include "planners/talents/talent_texts.h"

#include "planners/talents/talent_import.h"

namespace hub {

namespace {

std::string points_text(int n) { return count_noun_text(n, "point", "points"); }

const Talent* find_in(const TalentBuild& build, int talent) {
    return build.talent_class ? build.talent_class->find_talent(talent) : nullptr;
}

// The class's trees are numbered from 0; anything else is no tree of the class.
const TalentTree* tree_of(const TalentClass* talent_class, int tree) {
    // The null and range checks come before the cast, since a negative tree turned into size_t
    // would become a huge index.
    if (!talent_class || tree < 0 || tree >= static_cast<int>(talent_class->trees.size())) return nullptr;
    return &talent_class->trees[static_cast<std::size_t>(tree)];
}

}  // namespace

std::string count_noun_text(int n, const std::string& singular, const std::string& plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::string talent_name_text(const TalentBuild& build, int talent) {
    const Talent* found = find_in(build, talent);
    return found ? found->name : "That talent";
}

std::string talent_list_text(const TalentBuild& build, const std::vector<TalentArrow>& arrows) {
    std::string text;
    for (const TalentArrow& arrow : arrows) {
        const Talent* found = find_in(build, arrow.talent);
        // A talent the class lacks is left out, and the separator depends on text already written,
        // so no stray " or " appears. Arrows of 5 points out of 5 and 3 out of 5 read "A 5/5 or B
        // 3/5".
        if (!found) continue;
        if (!text.empty()) text += " or ";
        text += found->name + " " + std::to_string(arrow.points) + "/" + std::to_string(found->max_rank);
    }
    return text;
}

std::string build_points_summary(const TalentBuild& build) {
    const std::string class_name = build.talent_class ? build.talent_class->name : std::string();
    return class_name + " " + build.tree_points_text();
}

std::string point_added_text(const TalentBuild& build, int talent) {
    const Talent* found = find_in(build, talent);
    if (!found) return {};
    // The last point spent sits at first_level plus its zero-based position, so the new point must
    // already be in spent. With first_level 10 and three points, 10 + 3 - 1 gives level 12.
    const int level = build.game.first_level + static_cast<int>(build.spent.size()) - 1;
    return "Level " + std::to_string(level) + ": " + found->name + " " + std::to_string(build.ranks_of(talent)) + "/" +
           std::to_string(found->max_rank) + ".";
}

std::string point_removed_text(const TalentBuild& build, int talent) {
    return talent_name_text(build, talent) + ": one point taken back.";
}

std::string talent_refusal_text(const TalentBuild& build, const TalentOutcome& outcome) {
    const std::string name = talent_name_text(build, outcome.talent);
    // Besides talent, code 5 reads tree, needed and so_far of the outcome, 6 reads required and 8
    // reads blocking, so these must be filled for their code. A code without a case gives an empty
    // text.
    switch (outcome.code) {
        case 1:
            return "That talent is not in this class's trees.";
        case 2: {
            const Talent* found = find_in(build, outcome.talent);
            const std::string max_rank = std::to_string(found ? found->max_rank : 0);
            return name + " already has every rank (" + max_rank + "/" + max_rank + ").";
        }
        case 3:
            // This limit is the game's whole total, whatever level is chosen; the next case is
            // about the allowance at build.level.
            return "The plan is full: " + std::to_string(build.game.points) + " points, one a level from " +
                   std::to_string(build.game.first_level) + " to " + std::to_string(build.game.max_level) + ".";
        case 4:
            return "Level " + std::to_string(build.level) + " gives " + points_text(build.points_at_level()) +
                   " and all of them are planned. Pick a higher level to plan more.";
        case 5: {
            const TalentTree* tree = tree_of(build.talent_class, outcome.tree);
            return name + " needs " + points_text(outcome.needed) + " in " + (tree ? tree->name : "its tree") +
                   " first (" + std::to_string(outcome.so_far) + " so far).";
        }
        case 6:
            return name + " needs " + talent_list_text(build, outcome.required) + " first.";
        case 7:
            return name + " has no points in this plan.";
        case 8:
            // Here the roles turn round: outcome.talent is the one losing a point, and blocking is
            // the talent that still relies on it.
            return talent_name_text(build, outcome.blocking) + " needs this point of " + name +
                   ". Take that one back first.";
        default:
            return {};
    }
}

std::string order_row_text(const TalentBuild& build, const TalentOrderEntry& entry) {
    const Talent* found = find_in(build, entry.talent);
    // An unknown talent keeps its row, shown as "?" with a maximum of 0, instead of being skipped
    // as in talent_list_text.
    return "Level " + std::to_string(entry.level) + ": " + (found ? found->name : "?") + " " +
           std::to_string(entry.rank) + "/" + std::to_string(found ? found->max_rank : 0);
}

std::string points_status_text(const TalentBuild& build) {
    const int left = build.points_left();
    std::string text = "Level " + std::to_string(build.level) + ": " + points_text(build.points_at_level()) + ". " +
                       std::to_string(build.spent.size()) + " planned (" + build.tree_points_text() + "), ";
    // The count left is negative when more points are planned than the chosen level gives. The
    // sign is dropped for the wording, so -3 reads "3 more than this level gives."
    if (left >= 0) return text + std::to_string(left) + " left.";
    return text + std::to_string(-left) + " more than this level gives.";
}

std::string ready_build_label(const TalentClass& talent_class, const ReadyBuild& build) {
    std::string label;
    if (const TalentTree* tree = tree_of(&talent_class, build.main_tree)) label = tree->name + ": ";
    label += build.title;
    if (!build.ordered) label += " (level 60 layout only)";
    return label;
}

std::string ready_build_loaded_text(const ReadyBuild& build) {
    std::string text = "Loaded " + build.title + ".";
    if (!build.description.empty()) text += " " + build.description;
    if (!build.ordered)
        text += " This build gives the level 60 layout only. The order shown is one the talent rules allow.";
    return text;
}

TalentTip talent_tip(const TalentBuild& build, int talent) {
    TalentTip tip;
    const Talent* found = find_in(build, talent);
    // An unknown talent gives a tip with every field empty, the hint included.
    if (!found) return tip;
    tip.name = found->name;
    tip.rank = "Rank " + std::to_string(build.ranks_of(talent)) + "/" + std::to_string(found->max_rank);
    // A positive result is worded as the points needed in the talent's tree; zero or less adds no
    // line.
    const int gate = build.requirement_check(talent);
    if (gate > 0) {
        const TalentTree* tree = tree_of(build.talent_class, found->tree);
        tip.needs = "Needs " + points_text(gate) + " in " + (tree ? tree->name : "its tree") + ".";
    }
    // Listed whenever the talent has arrows, even if the plan already meets them. The newline is
    // added only after a tree line, so needs never starts with a blank one.
    if (!found->arrows.empty()) {
        if (!tip.needs.empty()) tip.needs += "\n";
        tip.needs += "Needs " + talent_list_text(build, found->arrows) + ".";
    }
    tip.note = found->text;
    tip.hint = "Left-click adds a rank. Right-click takes one back.";
    return tip;
}

std::string class_mismatch_text(const std::string& character, const std::string& class_name) {
    return character + " is a " + class_name + ". Pick that class to send a plan to this character.";
}

std::string no_class_character_text(int game) {
    return "Corvane Hub has not seen a " + flavor_name(game) +
           " character yet. Log in with Corvane Zovor turned on, log out, then come back here. You can still plan "
           "and copy the import text.";
}

std::string wow_not_found_text() { return "World of Warcraft was not found on this computer, so nothing was sent."; }

std::string talent_sent_text(const std::string& title, const std::string& character) {
    return "Sent \"" + title + "\" for " + character +
           ". It shows on Class & Spec in the game after you log in or type /reload. Corvane Hub never spends talent "
           "points: you do that yourself in the game.";
}

std::string talent_send_failure_text(int kind, int game) {
    // A kind with no case gives an empty text, which the caller must be ready for.
    switch (kind) {
        case 1:
            return "The plan was refused, so nothing was sent.";
        case 3:
            return "The " + flavor_name(game) +
                   " folder has no Interface/AddOns folder yet. Start the game once, then try again. Nothing was sent.";
        case 4:
            return flavor_name(game) + " was not found on this computer, so nothing was sent.";
        case 5:
            return "The plan file could not be written. What was there before is still in place.";
        default:
            return {};
    }
}

}  // namespace hub
