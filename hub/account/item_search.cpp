/*
 * Finds who holds an item in two passes over the same characters. The first pass builds one set of
 * item ids, from the query's own id and from names in bag, bank and gear links that contain the
 * typed text. The second pass counts those ids in each character's bags, bank, gear and mail.
 * Because the set is complete before counting starts, a name found in one character's link also
 * finds the same id in another's mail, where entries are matched by id alone.
 */
#include "hub/account/item_search.h"
#include "core/base/ascii_case.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace hub {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Trims blanks at both ends only, so "iron  bar" keeps its inner blanks and must match them
// exactly. A text of nothing but blanks becomes empty.
std::string search_text_of(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return lw::ascii_lowered(text.substr(begin, end - begin));
}

// Only the bracketed name counts: the rest of a link is codes the player never sees.
bool name_matches(std::string_view link, const std::string& search) {
    return lw::ascii_lowered(item_name_from_link(link)).find(search) != std::string::npos;
}

void match_bag_names(const std::vector<BagRecord>& bags, const std::string& search, std::set<std::int64_t>& ids) {
    for (const BagRecord& bag : bags) {
        for (const BagItem& item : bag.items) {
            // An item without a link cannot contribute its id here, yet it is still counted later
            // if another link supplies that id.
            if (item.item_id >= 1 && !item.link.empty() && name_matches(item.link, search)) ids.insert(item.item_id);
        }
    }
}

std::int64_t count_in(const std::vector<BagRecord>& bags, const std::set<std::int64_t>& ids) {
    std::int64_t sum = 0;
    for (const BagRecord& bag : bags) {
        for (const BagItem& item : bag.items) {
            if (ids.count(item.item_id) != 0) sum = saturating_add(sum, item.count);
        }
    }
    return sum;
}

}  // namespace

ItemSearchResult search_items(const std::vector<CharacterRecord>& characters, const ItemQuery& query) {
    const std::string search = search_text_of(query.text);
    std::set<std::int64_t> ids;
    if (query.item_id > 0) ids.insert(query.item_id);
    // An empty text would be found in every name, so short texts add no ids. The limit counts
    // bytes: one accented letter stored in two bytes passes.
    if (search.size() >= 2) {
        for (const CharacterRecord& c : characters) {
            match_bag_names(c.bags, search, ids);
            match_bag_names(c.bank, search, ids);
            for (const auto& [slot, link] : c.gear) {
                const std::int64_t id = item_id_from_link(link);
                if (id >= 1 && name_matches(link, search)) ids.insert(id);
            }
        }
    }

    ItemSearchResult result;
    result.item_ids.assign(ids.begin(), ids.end());
    // With no ids the count would visit every character for nothing. Past this point the ids are
    // reported even if nobody turns out to hold them.
    if (ids.empty()) return result;

    for (const CharacterRecord& c : characters) {
        ItemHolder holder;
        holder.in_bags = count_in(c.bags, ids);
        holder.in_bank = count_in(c.bank, ids);
        for (const auto& [slot, link] : c.gear) {
            // Each matching slot adds one, so the same ring worn in two slots counts as 2.
            if (ids.count(item_id_from_link(link)) != 0) ++holder.worn;
        }
        if (c.mail) {
            for (const auto& [id, count] : c.mail->items) {
                if (ids.count(id) != 0) holder.in_mail = saturating_add(holder.in_mail, count);
            }
        }
        holder.total =
            saturating_add(saturating_add(holder.in_bags, holder.in_bank), saturating_add(holder.worn, holder.in_mail));
        if (holder.total < 1) continue;
        holder.id = c.id;
        holder.label = c.label;
        holder.faction = c.faction;
        holder.class_file = c.class_file;
        holder.inventory_time = c.inventory_time;
        holder.bank_seen = c.bank_seen;
        holder.mail_time = c.mail ? c.mail->time : 0;
        result.total = saturating_add(result.total, holder.total);
        result.holders.push_back(std::move(holder));
    }
    // Totals of 3, 7 and 3 come out as 7, 3, 3, with the two equal ones ordered by name and then
    // realm. Holders equal in all three keep the order of the input, so the result does not vary
    // between runs.
    std::stable_sort(result.holders.begin(), result.holders.end(), [](const ItemHolder& a, const ItemHolder& b) {
        if (a.total != b.total) return a.total > b.total;
        if (a.id.name != b.id.name) return a.id.name < b.id.name;
        return a.id.realm < b.id.realm;
    });
    return result;
}

}  // namespace hub
