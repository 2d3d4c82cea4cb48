/*
 * Answers which characters hold an item, from what the user typed. The text is trimmed and read as
 * either an item id or a name, searched over all characters, and the result is turned into labels,
 * rows and a headline. The picker filters play no part, so the answer covers every character read.
 * Two early returns leave an answer with a headline but no rows.
 */
#include "hub/muster/muster_search.h"

#include <map>

#include "hub/account/account_texts.h"
#include "hub/account/item_search.h"
#include "hub/muster/muster_keys.h"

namespace hub {
namespace {

constexpr std::size_t max_item_labels = 12;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// "item:19019" and "19019" both give the id 19019. Anything that is not all digits after the
// prefix is searched as text with the prefix kept, so "item:sword" looks for just that.
ItemQuery item_query_of(std::string_view typed) {
    std::string_view candidate = typed;
    if (typed.size() > 4 && ascii_lowered(typed.substr(0, 5)) == "item:") candidate = typed.substr(5);
    ItemQuery query;
    // Twelve digits stay below 10 to the power of 12, well inside 64 bits; a longer run of digits
    // is treated as text.
    const bool digits = !candidate.empty() && candidate.size() <= 12 &&
                        candidate.find_first_not_of("0123456789") == std::string_view::npos;
    if (digits) {
        for (const char c : candidate)
            query.item_id = query.item_id * 10 + (c - '0');
    } else {
        query.text = std::string(typed);
    }
    return query;
}

}  // namespace

WhoHasIt who_has_it(const MusterData& data, std::string_view query_text) {
    WhoHasIt answer;
    const std::string_view typed = trimmed(query_text);
    const ItemQuery query = item_query_of(typed);
    // The length rule applies to names only: "7" searches for id 7, while "a", a blank box and "0"
    // stop here with searched still false.
    if (query.item_id == 0 && query.text.size() < 2) {
        answer.headline = muster_empty_text::search_too_short();
        return answer;
    }
    answer.searched = true;
    const ItemSearchResult found = search_items(data.characters, query);
    answer.total = found.total;
    // From here searched is true, which tells an empty result apart from a search that never ran.
    if (found.holders.empty()) {
        answer.headline = no_holder_text(typed);
        return answer;
    }

    // No link is at hand, so each name comes from the index or falls back to the id. With 15 ids
    // found, 12 labels are followed by one line for the other 3.
    for (std::size_t i = 0; i < found.item_ids.size() && i < max_item_labels; ++i)
        answer.item_labels.push_back(item_label(data, found.item_ids[i], {}, -1).text);
    if (found.item_ids.size() > max_item_labels)
        answer.item_labels.push_back(and_more_text(found.item_ids.size() - max_item_labels));

    // If two records share an id, try_emplace keeps the earlier position.
    std::map<lw::CharacterId, std::size_t> first_index;
    for (std::size_t i = 0; i < data.characters.size(); ++i)
        first_index.try_emplace(data.characters[i].id, i);
    for (const ItemHolder& holder : found.holders) {
        WhoHasItRow row;
        const auto at = first_index.find(holder.id);
        // The character count, one past the last valid position, marks a holder without a record;
        // check for it before using the index.
        row.index = at != first_index.end() ? at->second : data.characters.size();
        row.label = holder.label;
        row.game = flavor_short_name(holder.id.flavor);
        row.class_file = holder.class_file;
        row.in_bags = holder.in_bags;
        row.in_bank = holder.in_bank;
        row.worn = holder.worn;
        row.in_mail = holder.in_mail;
        row.total = holder.total;
        answer.rows.push_back(std::move(row));
    }

    // One matching item is called by its name; from two on the headline repeats the typed text.
    // Taking the front id needs at least one id whenever there are holders.
    const std::string what =
        found.item_ids.size() >= 2 ? items_matching_text(typed) : item_label(data, found.item_ids.front(), {}, -1).text;
    answer.headline = who_has_it_count_text(answer.total, what, answer.rows.size());
    answer.note = muster_empty_text::search_as_of_note();
    return answer;
}

}  // namespace hub
