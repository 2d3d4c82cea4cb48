/*
 * Fills the item sections of the character sheet: bags, bank, gear and mail. Each builder starts
 * from its numbered section, returns early with an explaining text if the data was never saved,
 * and otherwise adds rows, a note on their age and a summary. Bags and bank share one routine that
 * merges stacks of the same item. Bag, bank and mail rows are sorted by name, while gear keeps the
 * order of its slots in the record.
 */
#include "hub/sheets/character_sheet_items.h"

#include <algorithm>
#include <map>

#include "hub/account/account_texts.h"
#include "hub/muster/muster_keys.h"

namespace hub {
namespace {

// One item summed over all its stacks; a quality of -1 means not known yet.
struct MergedItem {
    std::string name;
    int quality = -1;
    std::int64_t count = 0;
};

// The count must not be negative, as it is made unsigned for the digit grouping.
SheetRow item_row(std::int64_t item_id, std::string name, int quality, std::int64_t count) {
    SheetRow row;
    row.cells = {std::move(name), comma_grouped_int(static_cast<std::uint64_t>(count))};
    row.item_id = item_id;
    row.quality = quality;
    return row;
}

}  // namespace

// Compares names without regard to ASCII case, then item ids, so two items of the same name keep a
// fixed order. A row without cells counts as having an empty name and sorts first.
void sort_item_rows(std::vector<SheetRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const SheetRow& a, const SheetRow& b) {
        const std::string left = ascii_lowered(a.cells.empty() ? std::string() : a.cells[0]);
        const std::string right = ascii_lowered(b.cells.empty() ? std::string() : b.cells[0]);
        if (left != right) return left < right;
        return a.item_id < b.item_id;
    });
}

// Merges the items of all given bags into one row per item id and appends them to the section.
// Either counter may be null. The others are added to, not reset, so callers must start them at 0.
void bag_rows(const MusterData& data, const std::vector<BagRecord>& bags, SheetSection& section,
              std::int64_t* filled_slots, std::int64_t* total_slots) {
    std::map<std::int64_t, MergedItem> merged;
    for (const BagRecord& bag : bags) {
        if (total_slots != nullptr) *total_slots = saturating_add(*total_slots, bag.size);
        // A filled slot is one entry in the bag, whatever its stack size.
        if (filled_slots != nullptr)
            *filled_slots = saturating_add(*filled_slots, static_cast<std::int64_t>(bag.items.size()));
        for (const BagItem& item : bag.items) {
            // An id seen before keeps its entry, and first tells the two cases apart.
            const auto [found, first] = merged.try_emplace(item.item_id);
            MergedItem& entry = found->second;
            // The label is looked up again while the quality is unknown, since a later stack may
            // supply it. Take stacks of 5 and 3 where only the second has a quality: the row gets
            // the first one's name, the second one's quality and a count of 8.
            if (first || entry.quality == -1) {
                ItemLabel label = item_label(data, item.item_id, item.link, item.quality);
                if (first) entry.name = std::move(label.text);
                entry.quality = label.quality;
            }
            entry.count = saturating_add(entry.count, item.count);
        }
    }
    // The names can be moved out because the map is not used again. It yields rows in id order, so
    // the sort by name has to follow.
    for (auto& [id, entry] : merged)
        section.rows.push_back(item_row(id, std::move(entry.name), entry.quality, entry.count));
    sort_item_rows(section.rows);
}

SheetSection sheet_bags(const MusterData& data, const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_bags_number);
    if (!c.has_inventory) {
        section.empty_text = muster_empty_text::bags_never_saved();
        return section;
    }
    std::int64_t filled = 0;
    std::int64_t total = 0;
    bag_rows(data, c.bags, section, &filled, &total);
    section.note = logout_note(c.inventory_time, now);
    section.summary = bag_slots_text(filled, total, c.bags.size(), false);
    // Saved bags without items get a different text from bags that were never saved.
    if (section.rows.empty()) section.empty_text = muster_empty_text::bags_saved_empty();
    return section;
}

SheetSection sheet_bank(const MusterData& data, const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_bank_number);
    // Bank bags may be saved from an earlier version without a visit time; unseen means unseen.
    if (!c.has_inventory || c.bank_seen <= 0) {
        section.empty_text = muster_empty_text::bank_never_seen();
        return section;
    }
    std::int64_t filled = 0;
    std::int64_t total = 0;
    bag_rows(data, c.bank, section, &filled, &total);
    section.note = as_of_bank_text(relative_age_text(c.bank_seen, now));
    section.summary = bag_slots_text(filled, total, c.bank.size(), true);
    if (section.rows.empty()) section.empty_text = muster_empty_text::bank_saved_empty();
    return section;
}

SheetSection gear_section(const MusterData& data, const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_gear_number);
    if (!c.has_details || c.gear.empty()) {
        section.empty_text = muster_empty_text::gear_never_saved();
        return section;
    }
    // One row per slot without merging, so the same item worn in two slots shows twice.
    for (const auto& [slot, link] : c.gear) {
        const std::int64_t id = item_id_from_link(link);
        ItemLabel label = item_label(data, id, link, -1);
        SheetRow row;
        row.cells = {gear_slot_text(slot), std::move(label.text)};
        row.item_id = id;
        row.quality = label.quality;
        section.rows.push_back(std::move(row));
    }
    section.note = logout_note(c.details_time, now);
    // An unknown or zero item level leaves the summary empty.
    if (c.item_level && *c.item_level > 0) section.summary = item_level_text(*c.item_level);
    return section;
}

SheetSection mail_section(const MusterData& data, const CharacterRecord& c, double now) {
    SheetSection section = numbered_section(sheet_mail_number);
    if (!c.mail) {
        section.empty_text = muster_empty_text::mail_never_saved();
        return section;
    }
    const MailRecord& mail = *c.mail;
    for (const auto& [id, count] : mail.items) {
        // Mail keeps only ids and counts, so the label is asked for with an empty link and unknown
        // quality.
        ItemLabel label = item_label(data, id, {}, -1);
        section.rows.push_back(item_row(id, std::move(label.text), label.quality, count));
    }
    // The rows were added in the record's order; this gives them the same order as bags and bank.
    sort_item_rows(section.rows);
    section.note = as_of_mailbox_text(relative_age_text(mail.time, now));
    section.summary = mail_summary_text(static_cast<std::uint64_t>(mail.letters),
                                        static_cast<std::uint64_t>(mail.game_letters), mail.money);
    if (section.rows.empty()) section.empty_text = muster_empty_text::mailbox_empty();
    return section;
}

}  // namespace hub
