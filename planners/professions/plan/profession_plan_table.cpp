/*
 * Builds the table of named fields that carries a profession plan to the plans add-on.
 * planner_plan_table reduces the caller's choices to the few words the table uses, adds the fields
 * one after another and hands them over as a single value. The id comes from profession_plan_id,
 * which joins three slugs and the digits of the stamp, so the same character, profession and stamp
 * give the same id again.
 */
#include "planners/professions/plan/profession_plan_table.h"

#include <algorithm>

#include "core/addon/plan_file.h"
#include "planners/plans/plan_fields.h"

namespace hub {
namespace {

constexpr std::size_t stamp_digits = 14;

// Separators are skipped, so a stamp of "12:30:45" gives "123045", and reading stops once fourteen
// digits are kept.
std::string stamp_digits_of(std::string_view stamp) {
    std::string digits;
    for (const char c : stamp) {
        if (digits.size() >= stamp_digits) break;
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits.empty() ? "0" : digits;
}

}  // namespace

// Bytes outside the ASCII letters and digits are dropped, accented UTF-8 letters among them:
// "Zul'jin 2" gives "zuljin2". The limit counts the characters kept, not those read.
std::string make_slug(std::string_view text, std::size_t limit) {
    std::string slug;
    for (const char c : text) {
        if (slug.size() >= limit) break;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            slug += c;
        } else if (c >= 'A' && c <= 'Z') {
            slug += static_cast<char>(c - 'A' + 'a');
        }
    }
    return slug;
}

std::string profession_plan_id(std::string_view profession, std::string_view character_name, std::string_view realm,
                               std::string_view stamp) {
    // An empty slug leaves its two hyphens side by side, so the id still has its shape.
    return "profession-" + make_slug(profession, 10) + "-" + make_slug(character_name, 12) + "-" + make_slug(realm, 8) +
           "-" + stamp_digits_of(stamp);
}

lw::Value planner_plan_table(std::string_view game, const CharacterRecord& character, std::string_view profession,
                             std::string_view strategy, std::string_view start_mode, int goal, std::string_view stamp) {
    // Settled once here so that the title and the strategy field cannot disagree.
    const std::string sent_strategy = strategy == "fastest" ? "fastest" : "cheapest";
    const std::string title = std::string(profession) + " to " + std::to_string(goal) + " (" + sent_strategy + ")";
    lw::Entries fields;
    put_plan_field(fields, "id",
                   lw::Value(profession_plan_id(profession, character.id.name, character.id.realm, stamp)));
    put_plan_field(fields, "type", lw::Value("profession"));
    put_plan_field(fields, "title", lw::Value(title));
    put_plan_field(fields, "character", lw::Value(character.id.name));
    put_plan_field(fields, "realm", lw::Value(character.id.realm));
    put_plan_field(fields, "flavor", lw::Value(game == "forever" ? "forever" : "era"));
    put_plan_field(fields, "mode", lw::Value("replan"));
    put_plan_field(fields, "keep", lw::Value("saved"));
    put_plan_field(fields, "home", lw::Value("professions"));
    put_plan_field(fields, "profession", lw::Value(profession));
    put_plan_field(fields, "strategy", lw::Value(sent_strategy));
    put_plan_field(fields, "from", lw::Value(start_mode == "scratch" ? "scratch" : "current"));
    put_plan_field(fields, "goal", lw::Value(std::clamp(goal, 1, lw::plan_max_goal)));
    put_plan_field(fields, "steps", lw::Value(lw::make_table()));
    return lw::value_from_table(std::move(fields));
}

}  // namespace hub
