/*
 * Changes a game's plan file by reading all its plans, editing the list in memory and writing the
 * whole list back through send_plans. put_plan does this for both kinds of send and remove_plans
 * for a removal, each under the add-on's guard. plans_send_outcome_text turns the writer's code
 * into player text, while cases caught earlier return through refused. unless_addon_in_use wraps
 * such a change for callers that must not wait for the guard.
 */
#include "planners/plans/plan_sending.h"

#include <utility>

#include "core/addon/plan_file.h"
#include "core/addon/plans_addon.h"
#include "planners/plans/plan_file_access.h"
#include "planners/plans/plan_list.h"
#include "planners/plans/plan_texts.h"

namespace hub {

namespace {

// ok keeps its default of false, so a result built here can't pass for a written file.
PlanSendResult refused(std::string text, const std::vector<lw::PlanProblem>& problems = {}) {
    PlanSendResult result;
    result.text = std::move(text);
    for (const lw::PlanProblem& problem : problems)
        result.lines.push_back(refusal_reasons_text(problem.message));
    return result;
}

}  // namespace

PlanSendResult plans_send_outcome_text(const lw::PlanSendOutcome& outcome, int game, const std::string& title,
                                       const std::string& plan_id, const std::string& success_text) {
    PlanSendResult result;
    for (const lw::PlanProblem& problem : outcome.problems) {
        // A problem without an id counts as this plan's own. The lower-case start of the added
        // prefix is raised by refusal_reasons_text.
        const bool other = !problem.plan_id.empty() && problem.plan_id != plan_id;
        result.lines.push_back(refusal_reasons_text(
            other ? "another plan in the file (" + problem.plan_id + "): " + problem.message : problem.message));
    }
    switch (outcome.code) {
        case 0:
            result.ok = true;
            result.text = success_text;
            break;
        case 1:
            result.text = plan_refused_text(title);
            break;
        case 2:
            result.text = game_not_found_text(game);
            break;
        case 3:
            result.text = no_addons_folder_text(game);
            break;
        // Code 6 is the case where the file was written but did not read back the same, so its
        // text must not claim that the old content is still there.
        case 6:
            result.text = plan_file_write_failed_text(game, true);
            break;
        default:
            result.text = plan_file_write_failed_text(game, false);
            break;
    }
    return result;
}

PlanSendResult put_plan(lw::IFileSystem& fs, const lw::WowInstall& install, const lw::Value& plan, lw::IClock& clock,
                        bool drop_same_slot, const std::string& data_folder) {
    const std::string title = lw::string_field(plan, "title");
    const std::string flavor = lw::string_field(plan, "flavor");
    // Without a known flavour there is no game folder to read quest ids from, so the check runs
    // without them and only supplies the reasons shown with the refusal.
    if (flavor != "era" && flavor != "forever") return refused(plan_without_game_text(), lw::check_plan(plan, nullptr));
    const int game = flavor == "era" ? 0 : 1;
    const lw::WowFlavor* flavour = plan_flavour(install, game);
    if (!flavour) return refused(game_not_found_text(game));
    const lw::QuestIds quest_ids = lw::read_quest_ids(fs, *flavour);
    // The check comes before the guard and the plan file, so a refused plan neither waits for
    // another writer nor touches the file.
    const std::vector<lw::PlanProblem> problems = lw::check_plan(plan, &quest_ids);
    if (!problems.empty()) return refused(plan_refused_text(title), problems);
    const std::string id = lw::string_field(plan, "id");

    // The price and ticket jobs write this add-on on their workers: from the look at the file to
    // the read-back no other writer of it runs, so none can change the file this send replaces.
    const lw::PlansAddonGuard guard(*flavour);
    // The look supplies the raw bytes for a possible copy, and the read below supplies the parsed
    // table. Both must happen under the guard.
    const PlanFileLook look = look_at_plan_file(fs, *flavour);
    if (look.busy) return refused(plan_file_busy_text(game));
    const lw::PlanFileRead read = lw::read_plan_file(fs, *flavour);
    const bool restarted = read.exists && !read.ok;
    // Something outside the program made the file between the two reads.
    if (restarted && !look.there) return refused(plan_file_busy_text(game));
    // A missing file and one to be started again both begin with an empty list.
    std::vector<lw::Value> plans = read.ok ? plans_of_file(read.table) : std::vector<lw::Value>();

    unsigned dropped = 0;
    // A plan with the same id stays in the list even when it shares the slot, so the next loop can
    // replace it in place. With A, B and C in the file, sending a new B that shares A's slot
    // leaves B and C, with one dropped.
    if (drop_same_slot) {
        std::vector<lw::Value> kept;
        for (lw::Value& other : plans) {
            if (lw::string_field(other, "id") != id && same_plan_slot(plan, other)) {
                ++dropped;
            } else {
                kept.push_back(std::move(other));
            }
        }
        plans = std::move(kept);
    }
    bool replaced = false;
    for (lw::Value& other : plans) {
        if (lw::string_field(other, "id") == id) {
            other = plan;
            replaced = true;
        }
    }
    if (!replaced) {
        // Tested after the drop, so a plan that gave up its slot makes room for the new one. A
        // replacement doesn't lengthen the list and needs no test.
        if (plans.size() >= lw::plan_file_max_plans) return refused(plan_file_full_text(game));
        plans.push_back(plan);
    }

    const std::string stamp = clock.stamp();
    KeptCopy copy;
    // The copy must exist before send_plans overwrites the file; if it fails, the return here
    // leaves the file as it was.
    if (restarted) {
        // Whatever the player had in that file stays within reach.
        copy = keep_unreadable_plan_file(fs, data_folder, *flavour, look.bytes, stamp);
        if (!copy.ok) return refused(unreadable_copy_failed_text(game));
    }
    const lw::PlanSendOutcome outcome = lw::send_plans(fs, *flavour, plans, stamp);
    std::string success = plan_sent_text(title, game, replaced, restarted);
    if (restarted) success += " " + unreadable_copy_kept_text(copy.path);
    if (dropped > 0) success += " " + plan_replaced_note(dropped);
    PlanSendResult result = plans_send_outcome_text(outcome, game, title, id, success);
    // The success text is not used after a failed send, so the path of the copy goes into a line
    // instead.
    if (restarted && !result.ok) result.lines.push_back(unreadable_copy_kept_text(copy.path));
    result.kept_copy = copy.path;
    return result;
}

PlanSendResult unless_addon_in_use(const lw::WowInstall& install, int game,
                                   const std::function<PlanSendResult()>& change) {
    const lw::WowFlavor* flavour = plan_flavour(install, game);
    // Without the game the change refuses by itself.
    if (flavour == nullptr) return change();
    // Tries the lock once, where put_plan and remove_plans wait for it. `game` must be the game
    // that `change` writes, or the wrong add-on is guarded.
    const lw::PlansAddonGuard guard(*flavour, std::try_to_lock);
    if (!guard.owns()) return refused(addon_in_use_text(game));
    return change();
}

PlanSendResult send_plan(lw::IFileSystem& fs, const lw::WowInstall& install, const lw::Value& plan, lw::IClock& clock,
                         const std::string& data_folder) {
    return put_plan(fs, install, plan, clock, false, data_folder);
}

PlanSendResult send_plan_replacing(lw::IFileSystem& fs, const lw::WowInstall& install, const lw::Value& plan,
                                   lw::IClock& clock, const std::string& data_folder) {
    return put_plan(fs, install, plan, clock, true, data_folder);
}

PlanSendResult remove_plans(lw::IFileSystem& fs, const lw::WowInstall& install, int game, const std::string& plan_id,
                            lw::IClock& clock) {
    const lw::WowFlavor* flavour = plan_flavour(install, game);
    if (!flavour) return refused(game_not_found_text(game));
    const lw::PlansAddonGuard guard(*flavour);
    if (look_at_plan_file(fs, *flavour).busy) return refused(plan_file_busy_text(game));
    const lw::PlanFileRead read = lw::read_plan_file(fs, *flavour);
    // Unlike a send, a removal doesn't start an unreadable file again, as there is no new plan to
    // put in it.
    if (read.exists && !read.ok) return refused(plan_file_unreadable_text(game));
    std::vector<lw::Value> plans = read.ok ? plans_of_file(read.table) : std::vector<lw::Value>();
    for (auto it = plans.begin(); it != plans.end(); ++it) {
        if (lw::string_field(*it, "id") != plan_id) continue;
        // Copied before the erase, which destroys the plan and invalidates the iterator; the
        // return below ends the loop before the iterator is used again.
        const std::string title = lw::string_field(*it, "title");
        plans.erase(it);
        const lw::PlanSendOutcome outcome = lw::send_plans(fs, *flavour, plans, clock.stamp());
        // The empty id labels each problem that names a plan as another plan's, which is right
        // because the removed one is no longer in the list.
        return plans_send_outcome_text(outcome, game, title, "", plan_removed_text(title, game));
    }
    // Also reached when there is no plan file, since the list is then empty.
    return refused(plan_gone_text(game));
}

}  // namespace hub
