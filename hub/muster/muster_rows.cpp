/*
 * Turns character records into display rows, each value kept twice: as text for the eye and as a
 * number for sorting. The list function filters the records, builds a row for each one left, sorts
 * them with their flavour rank and then drops the rank. Each row keeps the record's position in
 * the data, so the page can find the character again after any sorting.
 */
#include "hub/muster/muster_rows.h"

#include <algorithm>

#include "core/text/number_text.h"
#include "hub/account/account_texts.h"
#include "hub/muster/muster_keys.h"

namespace hub {
namespace {

std::string or_not_saved(std::string text) { return text.empty() ? std::string(not_saved_mark) : text; }

// The row holds only the game's display name, so the rank is carried beside it for the comparison.
struct SortedRow {
    int flavour = 2;
    CharacterRow row;
};

// Compares flavour, realm, level and name in turn; the first difference decides.
bool row_before(const SortedRow& a, const SortedRow& b) {
    if (a.flavour != b.flavour) return a.flavour < b.flavour;
    if (a.row.realm != b.row.realm) {
        // Realms that differ only in letter case go on bytewise so that the order stays one total
        // order; the realm picker and the gold groups keep such realms apart the same way.
        const std::string left = ascii_lowered(a.row.realm);
        const std::string right = ascii_lowered(b.row.realm);
        if (left != right) return left < right;
        return a.row.realm < b.row.realm;
    }
    // Levels run downwards: 60 stands before 12, and a missing level, held as -1, falls behind
    // both.
    if (a.row.level != b.row.level) return a.row.level > b.row.level;
    return ascii_lowered(a.row.name) < ascii_lowered(b.row.name);
}

}  // namespace

// The index must be below the number of characters; it is not checked here.
CharacterRow character_row(const MusterData& data, std::size_t index, double now) {
    const CharacterRecord& c = data.characters[index];
    CharacterRow row;
    row.index = index;
    row.name = c.id.name;
    row.realm = c.shown_realm;
    row.game = flavor_short_name(c.id.flavor);
    // With neither a class name nor a class token the text comes back empty, and the dash takes
    // its place.
    row.class_text = or_not_saved(class_display_name(c));
    row.class_file = c.class_file;
    row.level = c.level.value_or(-1);
    if (c.level) {
        lw::append_integer(row.level_text, *c.level);
    } else {
        row.level_text = not_saved_mark;
    }
    row.faction_text = or_not_saved(c.faction);
    row.money = c.money.value_or(-1);
    row.gold_text = c.money ? muster_money_text(*c.money) : std::string(not_saved_mark);
    // A saved 0 stays 0 and gets a real text; only an absent value becomes -1 and the dash.
    row.played = c.played ? c.played->total : -1.0;
    row.played_text = c.played ? played_short_text(c.played->total) : std::string(not_saved_mark);
    // Here zero or less counts as never saved, unlike the fields above, which are optional.
    row.last_seen = c.last_seen > 0 ? c.last_seen : -1.0;
    row.last_seen_text = or_not_saved(relative_age_text(c.last_seen, now));
    row.has_details = c.has_details;
    return row;
}

std::vector<CharacterRow> character_rows(const MusterData& data, const MusterFilter& filter, double now) {
    std::vector<SortedRow> sorted;
    for (std::size_t i = 0; i < data.characters.size(); ++i) {
        const CharacterRecord& c = data.characters[i];
        if (!filter_matches(filter, c)) continue;
        // The index i is the place in the data, not among the filtered rows, and must not be
        // renumbered.
        sorted.push_back(SortedRow{flavor_of_folder(c.id.flavor), character_row(data, i, now)});
    }
    // Rows that compare equal, such as "Anna" and "ANNA" with the same game, realm and level, keep
    // the order in which they were read.
    std::stable_sort(sorted.begin(), sorted.end(), row_before);
    std::vector<CharacterRow> rows;
    rows.reserve(sorted.size());
    for (SortedRow& s : sorted)
        rows.push_back(std::move(s.row));
    return rows;
}

}  // namespace hub
