#include "hub/sheets/character_sheet_sections.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "hub/account/account_texts.h"

namespace hub {
namespace {

// Saved day numbers are at most 1e15; a clock this far out only needs to keep the difference finite.
constexpr double max_day = 1e15;

double progress(std::int64_t value, std::int64_t max) {
    if (max <= 0) return -1.0;
    return std::clamp(static_cast<double>(value) / static_cast<double>(max), 0.0, 1.0);
}

std::string grouped(std::int64_t n) { return comma_grouped_int(static_cast<std::uint64_t>(n)); }

SheetRow text_row(std::vector<std::string> cells, double fraction = -1.0) {
    SheetRow row;
    row.cells = std::move(cells);
    row.fraction = fraction;
    return row;
}

}  // namespace

std::string skill_rank_text(std::int64_t rank, std::int64_t max_rank) {
    if (max_rank <= 0) return grouped(rank);
    return grouped(rank) + " / " + grouped(max_rank);
}

void add_sheet_rows(SheetSection& section, const std::vector<ProfessionLine>& lines, std::string_view kind) {
    for (const ProfessionLine& line : lines)
        section.rows.push_back(text_row({line.name, std::string(kind), skill_rank_text(line.rank, line.max_rank)},
                                        progress(line.rank, line.max_rank)));
}

std::int64_t day_number(double unix_time) {
    if (!std::isfinite(unix_time)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::floor(unix_time / 86400.0), -max_day, max_day));
}

SheetSection gold_section(const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_gold_number);
    if (!c.money) {
        section.empty_text = muster_empty_text::gold_never_saved();
        return section;
    }
    section.note = logout_note(std::max(c.inventory_time, c.details_time), now);
    section.summary = gold_total_text(*c.money);
    section.points = c.gold_history;
    const std::int64_t today = day_number(now);
    const std::vector<GoldPoint>& points = c.gold_history;
    for (std::size_t i = points.size(); i-- > 0;) {
        // Copper and days are each 0..1e15 as saved, so these differences cannot overflow.
        const std::string change = i > 0 ? gold_change_text(points[i].copper - points[i - 1].copper) : std::string();
        section.rows.push_back(
            text_row({day_age_text(today - points[i].day), muster_money_text(points[i].copper), change}));
    }
    if (section.rows.empty()) section.empty_text = muster_empty_text::no_gold_history();
    return section;
}

SheetSection professions_section(const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_professions_number);
    if (!c.has_details || !c.has_professions) {
        section.empty_text = muster_empty_text::professions_never_saved();
        return section;
    }
    add_sheet_rows(section, c.primary_professions, "Primary");
    add_sheet_rows(section, c.secondary_professions, "Secondary");
    section.note = logout_note(c.details_time, now);
    if (section.rows.empty()) section.empty_text = muster_empty_text::no_professions();
    return section;
}

SheetSection skills_section(const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_skills_number);
    if (!c.has_skills) {
        section.empty_text = muster_empty_text::skills_never_saved();
        return section;
    }
    // The game lists professions among the skills too; the professions section shows them already.
    std::set<std::string_view> professions;
    for (const auto* lines : {&c.primary_professions, &c.secondary_professions}) {
        for (const ProfessionLine& line : *lines)
            professions.insert(line.name);
    }
    for (const SkillLine& skill : c.skills) {
        if (professions.count(skill.name) != 0) continue;
        section.rows.push_back(text_row({skill.name, skill.group, skill_rank_text(skill.rank, skill.max_rank)},
                                        progress(skill.rank, skill.max_rank)));
    }
    section.note = logout_note(c.details_time, now);
    if (section.rows.empty()) section.empty_text = muster_empty_text::no_other_skills();
    return section;
}

SheetSection reputation_section(const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_reputation_number);
    if (!c.has_reputation) {
        section.empty_text = muster_empty_text::reputation_never_saved();
        return section;
    }
    for (const ReputationLine& line : c.reputations) {
        const bool both = line.value && line.max;
        section.rows.push_back(text_row({line.name, line.group, standing_name(line.standing),
                                         both ? skill_rank_text(*line.value, *line.max) : std::string()},
                                        both ? progress(*line.value, *line.max) : -1.0));
    }
    section.note = logout_note(c.details_time, now);
    if (section.rows.empty()) section.empty_text = muster_empty_text::no_reputations();
    return section;
}

SheetSection played_section(const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_played_number);
    if (!c.played) {
        section.empty_text = muster_empty_text::played_time_never_saved();
        return section;
    }
    section.rows.push_back(text_row({"In total", duration_text(c.played->total)}));
    if (c.played->this_level > 0)
        section.rows.push_back(text_row({"At this level", duration_text(c.played->this_level)}));
    section.note = as_of_game_report_text(relative_age_text(c.played->at, now));
    return section;
}

}  // namespace hub
