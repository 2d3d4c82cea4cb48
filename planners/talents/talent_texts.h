#pragma once

// Every sentence the talent planner shows about a plan, its lists, its hover card and the sending
// of a plan. None of them fails: a talent the class does not have gives a plain fallback.

#include <string>
#include <vector>

#include "planners/talents/talent_build.h"
#include "planners/talents/talent_data.h"

namespace hub {

struct TalentTip {
    std::string name;
    std::string rank;
    std::string needs;
    std::string note;
    std::string hint;
};

std::string count_noun_text(int n, const std::string& singular, const std::string& plural);
std::string talent_name_text(const TalentBuild& build, int talent);
std::string talent_list_text(const TalentBuild& build, const std::vector<TalentArrow>& arrows);
std::string build_points_summary(const TalentBuild& build);

std::string point_added_text(const TalentBuild& build, int talent);
std::string point_removed_text(const TalentBuild& build, int talent);
std::string talent_refusal_text(const TalentBuild& build, const TalentOutcome& outcome);

std::string order_row_text(const TalentBuild& build, const TalentOrderEntry& entry);
std::string points_status_text(const TalentBuild& build);
std::string ready_build_label(const TalentClass& talent_class, const ReadyBuild& build);
std::string ready_build_loaded_text(const ReadyBuild& build);
TalentTip talent_tip(const TalentBuild& build, int talent);

std::string class_mismatch_text(const std::string& character, const std::string& class_name);
std::string no_class_character_text(int game);
std::string wow_not_found_text();
std::string talent_sent_text(const std::string& title, const std::string& character);
std::string talent_send_failure_text(int kind, int game);

}  // namespace hub
