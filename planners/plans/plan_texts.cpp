/*
 * Builds the sentences and labels the player reads about plans. Most functions only join fixed
 * words with a game name or a title, so plans_flavor_name and plan_name_text set how those look
 * throughout. plan_summary reads the plan value itself and picks its wording by type, with counts
 * from array_length. No function here touches a file or keeps state.
 */
#include "planners/plans/plan_texts.h"

#include <cmath>

#include "core/addon/plan_file.h"
#include "core/text/number_text.h"
#include "planners/plans/leveling_guides.h"

namespace hub {

namespace {

// The goal cut toward zero; a number no whole 64-bit value holds is clamped, never undefined.
std::string whole_text(double x) {
    // For example, 299.9 gives 299 and -2.5 gives -2.
    double whole = std::trunc(x);
    // NaN compares false with both limits below, so it needs its own test before the cast.
    if (std::isnan(whole)) whole = 0;
    // 9.0e18 lies a little below the largest signed 64-bit value, about 9.22e18, so the cast stays
    // in range.
    if (whole > 9.0e18) whole = 9.0e18;
    if (whole < -9.0e18) whole = -9.0e18;
    std::string out;
    lw::append_integer(out, static_cast<std::int64_t>(whole));
    return out;
}

std::string guide_summary(const std::string& guide) {
    for (const LevelingGuide& row : leveling_guides()) {
        if (row.id == guide) return "Guide: " + guide_title(row, false) + ".";
    }
    // An id the catalogue doesn't have is shown as it stands, so the plan still gets a summary.
    return "Guide: " + guide + ".";
}

}  // namespace

std::string plans_flavor_name(int game) { return game == 0 ? "Classic" : "WoW Forever"; }

std::string plan_count_text(unsigned count, const std::string& singular, const std::string& plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

unsigned array_length(const lw::Value& value, const std::string& key) {
    const lw::Value* field = lw::table_field_table(value, key);
    if (!field) return 0;
    unsigned count = 0;
    // The count becomes a double before 1 is added, as the table is indexed by doubles. Entries 1,
    // 2 and 4 count as 2.
    while (lw::table_get_index(*field->as_table(), static_cast<double>(count) + 1))
        ++count;
    return count;
}

std::string plan_name_text(const std::string& title) { return title.empty() ? "The plan" : "\"" + title + "\""; }

std::string refusal_reasons_text(const std::string& reason) {
    std::string sentence = reason;
    // Only the bytes a to z are raised, whatever the locale, so a first letter outside ASCII is
    // left intact. Capitals lie 32 below: 'g' is 103 and becomes 71, 'G'.
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
        sentence[0] = static_cast<char>(sentence[0] - 32);
    // An empty reason is treated as already ended, so it stays empty and doesn't become a lone
    // full stop.
    const char last = sentence.empty() ? '.' : sentence.back();
    if (last != '.' && last != '!' && last != '?') sentence += '.';
    return sentence;
}

std::string plan_kind_label(const std::string& type) {
    if (type == "leveling") return "Leveling plan";
    if (type == "spec") return "Talent plan";
    if (type == "profession") return "Profession plan";
    if (type == "hunt") return "Hunt";
    if (type == "auction") return "Auction list";
    if (type == "places") return "Place tour";
    // A type not listed above still gets a usable label.
    return "Plan";
}

std::string plan_character_label(const std::string& character, const std::string& realm) {
    // Without a character the realm is not shown, even when the plan has one.
    if (character.empty()) return "no character named";
    return realm.empty() ? character : character + " (" + realm + ")";
}

// A profession plan for Mining with "fastest", "scratch" and a goal of 300 reads "Mining: Fastest,
// from scratch, goal 300."
std::string plan_summary(const lw::Value& plan) {
    const std::string type = lw::string_field(plan, "type");
    if (type == "profession") {
        // Any strategy other than "fastest" reads as Cheapest, and any start other than "scratch"
        // as the current skill, so missing fields get those words too.
        std::string summary = lw::string_field(plan, "profession") + ": " +
                              (lw::string_field(plan, "strategy") == "fastest" ? "Fastest" : "Cheapest") + ", " +
                              (lw::string_field(plan, "from") == "scratch" ? "from scratch" : "from your skill");
        // The plan may come straight from a file entry of any kind, so neither a table nor a
        // numeric goal is taken for granted; without them the goal is left out.
        const lw::Table* table = plan.as_table();
        const lw::Value* goal = table ? lw::table_get(*table, "goal") : nullptr;
        if (goal && goal->is_number()) summary += ", goal " + whole_text(goal->as_number());
        return summary + ".";
    }
    if (type == "leveling") {
        const std::string guide = lw::string_field(plan, "guide");
        if (!guide.empty()) return guide_summary(guide);
        // A leveling plan without a guide is described by its own steps, such as "1 quest step."
        // or "12 quest steps."
        return plan_count_text(array_length(plan, "steps"), "quest step", "quest steps") + ".";
    }
    if (type == "spec") return plan_count_text(array_length(plan, "steps"), "talent point", "talent points") + ".";
    const unsigned steps = array_length(plan, "steps");
    // No steps gives an empty summary here, while a talent plan without steps reads "0 talent
    // points."
    return steps > 0 ? plan_count_text(steps, "step", "steps") + "." : std::string();
}

// `replaced` means a plan with the same id was overwritten. Plans dropped from the same slot are
// told separately by plan_replaced_note, which put_plan appends.
std::string plan_sent_text(const std::string& title, int game, bool replaced, bool restarted) {
    std::string text = "Sent " + plan_name_text(title) + " to " + plans_flavor_name(game) +
                       (replaced ? " again, in place of the one sent before." : ".") + " " +
                       "Plans show up in the game the next time you log in or type /reload.";
    if (restarted) text += " The plan file that was there could not be read, so it was started again with this plan.";
    return text;
}

// Meant for a count of at least 1; put_plan leaves the note out when nothing was dropped.
std::string plan_replaced_note(unsigned count) {
    if (count == 1) return "It took the place of the one sent before for this character.";
    return "It took the place of the " + std::to_string(count) + " sent before for this character.";
}

std::string plan_removed_text(const std::string& title, int game) {
    return "Removed " + plan_name_text(title) + " from " + plans_flavor_name(game) +
           "'s plan file. A plan the game has already read stays on its Plans page until you remove it there.";
}

// remove_plans also uses this when the game has no plan file at all.
std::string plan_gone_text(int game) {
    return "That plan is no longer in " + plans_flavor_name(game) + "'s plan file.";
}

// An empty title gives "The plan was refused, so nothing was written."
std::string plan_refused_text(const std::string& title) {
    return plan_name_text(title) + " was refused, so nothing was written.";
}

std::string plan_without_game_text() { return "The plan does not say which game it is for, so it was not sent."; }

std::string game_not_found_text(int game) {
    return "Corvane Hub did not find " + plans_flavor_name(game) +
           " in your World of Warcraft folder, so nothing was sent.";
}

std::string no_addons_folder_text(int game) {
    return "The " + plans_flavor_name(game) + " folder has no Interface/AddOns folder, so nothing was sent. " +
           "Install Corvane Zovor there first (Install or update), then send again.";
}

std::string plan_file_full_text(int game) {
    // The limit itself, not the count in the file: a file over the limit does not read at all.
    return plans_flavor_name(game) + "'s plan file is full (" + std::to_string(lw::plan_file_max_plans) +
           " plans). Remove one from the list below, then send again. Nothing was changed.";
}

std::string plan_file_busy_text(int game) {
    return plans_flavor_name(game) +
           "'s plan file could not be read just now (another program may be using it), so nothing was changed. "
           "Try again in a moment.";
}

std::string addon_in_use_text(int game) {
    return "Corvane Hub is writing prices or ticket numbers into " + plans_flavor_name(game) +
           "'s plans add-on just now, so nothing was changed. Try again in a moment.";
}

// Used by read_plan_list and remove_plans, which both leave such a file alone. put_plan starts it
// again and reports that with the copy texts below.
std::string plan_file_unreadable_text(int game) {
    return plans_flavor_name(game) +
           "'s plan file could not be read (it may have been changed by hand), so it was left as it is. "
           "Sending a plan starts the file again.";
}

// `read_back` picks between a write whose result differs from what was meant and a write that
// failed.
std::string plan_file_write_failed_text(int game, bool read_back) {
    if (read_back) {
        return "The plan file in the " + plans_flavor_name(game) +
               " folder was written but did not read back the same. Send the plan again.";
    }
    return "The plan file in the " + plans_flavor_name(game) +
           " folder could not be written. What was there is untouched.";
}

// A full sentence, because it is both appended to the success text and shown as a line of its own.
std::string unreadable_copy_kept_text(const std::string& path) {
    return "A copy of the file that could not be read was kept as " + path + ".";
}

std::string unreadable_copy_failed_text(int game) {
    return plans_flavor_name(game) +
           "'s plan file could not be read (it may have been changed by hand), and Corvane Hub could not keep a "
           "copy of it in its data folder, so it was left as it is and nothing was sent. Check that Corvane Hub's "
           "data folder can be written, then send again.";
}

}  // namespace hub
