#pragma once

// Names and qualities of the items the muster page shows. Item links carry the name between
// brackets and the quality as a colour code after "|cff"; mail keeps only ids, so the page looks
// those up in an index built from every link seen in bags, bank and worn gear.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace hub {

struct MusterData;

struct ItemIndexEntry {
    std::string name;  // as it stood between a link's brackets; never empty once the entry exists
    int quality = -1;  // the first quality found; -1 when none

    bool operator==(const ItemIndexEntry&) const = default;
};

using ItemIndex = std::map<std::int64_t, ItemIndexEntry>;

struct ItemLabel {
    std::string text;
    int quality = -1;

    bool operator==(const ItemLabel&) const = default;
};

// The quality (0..5) whose colour code follows the first "|cff" of the text, or -1.
int quality_color(std::string_view text);

// Adds what one sighting of an item tells: the first name seen wins, and a missing quality is
// taken from the saved one or else from the link's colour.
void index_item(ItemIndex& index, std::int64_t item_id, const std::string& link_text, int quality);

// The item's name and quality from the link and saved quality, filled in from the index, and named
// "Item <id>" when nothing knows its name.
ItemLabel item_label(const MusterData& data, std::int64_t item_id, const std::string& link_text, int quality);

}  // namespace hub
