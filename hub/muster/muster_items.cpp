/*
 * Reads names and qualities out of item links, collects them in an index by item id, and answers
 * label requests from the link first and the index second. The index is filled while the
 * characters are loaded; labels asked for without a link depend on it.
 */
#include "hub/muster/muster_items.h"

#include <array>

#include "hub/account/account_data.h"
#include "hub/account/account_texts.h"
#include "hub/muster/muster_data.h"
#include "hub/muster/muster_keys.h"

namespace hub {
namespace {

// The game's colour code for each quality, by index.
constexpr std::array<std::string_view, 6> quality_codes = {"9d9d9d", "ffffff", "1eff00", "0070dd", "a335ee", "ff8000"};

}  // namespace

int quality_color(std::string_view text) {
    if (text.size() < 4) return -1;
    const std::size_t at = text.find("|cff");
    // The find guarantees four bytes from its position on, so the subtraction cannot wrap.
    // "|cffA335EE" has size 10 and position 0, which leaves exactly 6; lowered to "a335ee" it
    // gives quality 4.
    if (at == std::string_view::npos || text.size() - (at + 4) < 6) return -1;
    const std::string code = ascii_lowered(text.substr(at + 4, 6));
    for (std::size_t quality = 0; quality < quality_codes.size(); ++quality) {
        if (code == quality_codes[quality]) return static_cast<int>(quality);
    }
    return -1;
}

void index_item(ItemIndex& index, std::int64_t item_id, const std::string& link_text, int quality) {
    // Every rejection happens before the index is touched, because index[item_id] creates the
    // entry and an entry must never stay nameless.
    if (item_id <= 0 || link_text.empty()) return;
    std::string name = item_name_from_link(link_text);
    if (name.empty()) return;
    ItemIndexEntry& entry = index[item_id];
    if (entry.name.empty()) entry.name = std::move(name);
    // Name and quality are settled separately: a first sighting without a colour leaves -1, and a
    // later one can still fill it.
    if (entry.quality < 0) entry.quality = quality >= 0 ? quality : quality_color(link_text);
}

ItemLabel item_label(const MusterData& data, std::int64_t item_id, const std::string& link_text, int quality) {
    ItemLabel label;
    label.text = item_name_from_link(link_text);
    label.quality = quality >= 0 ? quality : quality_color(link_text);
    // The index fills only what is lacking and never overrides the link or the saved quality. The
    // quality can still end as -1.
    if (label.text.empty() || label.quality < 0) {
        if (const auto found = data.item_index.find(item_id); found != data.item_index.end()) {
            if (label.text.empty()) label.text = found->second.name;
            if (label.quality < 0) label.quality = found->second.quality;
        }
    }
    if (label.text.empty()) label.text = item_fallback_name(item_id);
    return label;
}

}  // namespace hub
