/*
 * Builds the sheet of one character: the title block here, then nine sections made by functions
 * that are handed the character record and the time. A static table holds each section's key,
 * title and columns, and the section numbers index both that table and the finished list. The
 * three orders must therefore stay the same.
 */
#include "hub/sheets/character_sheet.h"

#include <array>

#include "core/text/number_text.h"
#include "hub/account/account_texts.h"
#include "hub/muster/muster_keys.h"
#include "hub/sheets/character_sheet_items.h"
#include "hub/sheets/character_sheet_sections.h"

namespace hub {
namespace {

struct SectionShape {
    std::string_view key;
    std::string_view title;
    std::vector<std::string> columns;
};

// Rows must stand in the order of SheetSectionNumber. The array has a fixed size, so a forgotten
// row would leave an empty shape at the end instead of failing to compile. It is built once, on
// the first call.
const std::array<SectionShape, sheet_section_count>& section_shapes() {
    static const std::array<SectionShape, sheet_section_count> shapes = {{
        {"bags", "Bags", {"Item", "Count"}},
        {"bank", "Bank", {"Item", "Count"}},
        {"gear", "Gear", {"Slot", "Item"}},
        {"gold", "Gold", {"When", "Gold", "Change"}},
        {"professions", "Professions", {"Profession", "Kind", "Skill"}},
        {"skills", "Other skills", {"Skill", "Group", "Level"}},
        {"reputation", "Reputation", {"Faction", "Group", "Standing", "Progress"}},
        {"played", "Played time", {"Played", "Time"}},
        {"mail", "Mail", {"Item", "Count"}},
    }};
    return shapes;
}

// The two escaped bytes are the UTF-8 form of the middle dot, so the text does not depend on the
// source file's encoding.
constexpr std::string_view middle_dot = " \xC2\xB7 ";

// An empty part adds no separator either, so a missing race or faction leaves no gap in the line.
void append_joined(std::string& line, std::string_view part, std::string_view separator) {
    if (part.empty()) return;
    if (!line.empty()) line.append(separator);
    line.append(part);
}

}  // namespace

// An index out of range only leaves the title empty; the key is still set.
SheetSection sheet_section(std::string_view key, int title_index) {
    SheetSection section;
    section.key = std::string(key);
    if (title_index >= 0 && title_index < sheet_section_count) section.title = section_shapes()[title_index].title;
    return section;
}

SheetSection numbered_section(int number) {
    // Checked before the table is indexed; a bad number gives a section without even a key.
    if (number < 0 || number >= sheet_section_count) return SheetSection{};
    const SectionShape& shape = section_shapes()[number];
    SheetSection section = sheet_section(shape.key, number);
    section.columns = shape.columns;
    return section;
}

std::string logout_note(double saved, double now) { return as_of_logout_text(relative_age_text(saved, now)); }

CharacterSheet build_character_sheet(const MusterData& data, std::size_t index, double now) {
    CharacterSheet sheet;
    if (index >= data.characters.size()) return sheet;
    const CharacterRecord& c = data.characters[index];
    sheet.title = c.label;
    sheet.class_file = c.class_file;

    // Without a level, the race "Human" and the class "Mage" still join to "Human Mage", with no
    // leading space.
    std::string who;
    if (c.level) {
        who = "Level ";
        lw::append_integer(who, *c.level);
    }
    append_joined(who, c.race, " ");
    append_joined(who, class_display_name(c), " ");
    append_joined(sheet.subtitle, who, middle_dot);
    append_joined(sheet.subtitle, c.faction, middle_dot);
    append_joined(sheet.subtitle, flavor_short_name(c.id.flavor), middle_dot);

    sheet.last_seen_line = last_seen_text(relative_age_text(c.last_seen, now), c.zone, c.subzone);

    // The order of these calls is the order of the section numbers; a new section needs its place
    // in both.
    sheet.sections.push_back(sheet_bags(data, c, now));
    sheet.sections.push_back(sheet_bank(data, c, now));
    sheet.sections.push_back(gear_section(data, c, now));
    sheet.sections.push_back(gold_section(c, now));
    sheet.sections.push_back(professions_section(c, now));
    sheet.sections.push_back(skills_section(c, now));
    sheet.sections.push_back(reputation_section(c, now));
    sheet.sections.push_back(played_section(c, now));
    sheet.sections.push_back(mail_section(data, c, now));

    // Runs after the sections are built because it replaces the empty texts they chose themselves.
    // If either kind of data was saved, each section keeps its own.
    if (!c.has_details && !c.has_inventory) {
        // Known only from the guide: one sentence everywhere says how to get the details saved.
        for (SheetSection& section : sheet.sections)
            section.empty_text = muster_empty_text::character_without_details();
    }
    return sheet;
}

}  // namespace hub
