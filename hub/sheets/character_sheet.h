#pragma once

// The character sheet: the muster page's detail view of one saved character, a title block and
// nine small tables (bags, bank, worn gear, gold, professions, other skills, reputation, played
// time, mail), each with its own columns, notes and the text shown when it has no rows. Built on
// demand from the muster data and the current time; reads nothing from disk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/account/account_data.h"
#include "hub/muster/muster_data.h"

namespace hub {

struct SheetRow {
    std::vector<std::string> cells;  // one per column
    std::int64_t item_id = 0;        // 0 when the row is no item
    int quality = -1;
    double fraction = -1.0;  // progress 0..1 drawn behind the row, -1 when none

    bool operator==(const SheetRow&) const = default;
};

struct SheetSection {
    std::string key;
    std::string title;
    std::string note;        // when the shown data was saved
    std::string summary;     // a totals line
    std::string empty_text;  // shown instead of the table when there are no rows
    std::vector<std::string> columns;
    std::vector<SheetRow> rows;
    std::vector<GoldPoint> points;  // the gold history, oldest first, for the gold chart only

    bool operator==(const SheetSection&) const = default;
};

struct CharacterSheet {
    std::string title;
    std::string subtitle;  // "Level 60 Human Mage · Alliance · WoW Forever"
    std::string last_seen_line;
    std::string class_file;
    std::vector<SheetSection> sections;  // always nine, in the order of the section numbers below

    bool operator==(const CharacterSheet&) const = default;
};

// Section numbers: the position of each section in CharacterSheet::sections.
enum SheetSectionNumber : int {
    sheet_bags_number = 0,
    sheet_bank_number,
    sheet_gear_number,
    sheet_gold_number,
    sheet_professions_number,
    sheet_skills_number,
    sheet_reputation_number,
    sheet_played_number,
    sheet_mail_number,
    sheet_section_count,
};

// An index at or past the number of characters gives an empty sheet (no texts, no sections).
CharacterSheet build_character_sheet(const MusterData& data, std::size_t index, double now);

// A section with its key and title; everything else empty.
SheetSection sheet_section(std::string_view key, int title_index);
// The section of that number with its key, title and columns.
SheetSection numbered_section(int number);

// "<as-of sentence> (<age>)." for a saved time.
std::string logout_note(double saved, double now);

}  // namespace hub
