/*
 * Adds up the saved money of all characters in one pass, both in all and per group of game, realm
 * and faction, then writes the texts once the sums are final. The groups live in a map whose key
 * order becomes the order of the overview.
 */
#include "hub/muster/muster_gold.h"

#include <map>
#include <tuple>

#include "hub/account/account_texts.h"
#include "hub/muster/muster_keys.h"

namespace hub {

GoldOverview gold_overview(const MusterData& data) {
    GoldOverview overview;
    std::map<std::tuple<int, std::string, std::string>, GoldGroup> groups;
    for (const CharacterRecord& c : data.characters) {
        ++overview.characters;
        // Such a character counts in the overview but opens no group, so a group always has at
        // least one amount behind it.
        if (!c.money) {
            ++overview.without_money;
            continue;
        }
        overview.total = saturating_add(overview.total, *c.money);
        // The flavour rank leads the key, so Forever groups come first. Folders that are neither
        // Forever nor Classic Era share rank 2, and the first character of such a group gives it
        // its label.
        const auto [found, made] =
            groups.try_emplace({flavor_of_folder(c.id.flavor), realm_sort_key(c.shown_realm), c.faction});
        GoldGroup& group = found->second;
        if (made) {
            group.label = flavor_short_name(c.id.flavor);
            // An empty realm or faction is skipped together with its dot, leaving for example only
            // game and faction.
            for (const std::string* part : {&c.shown_realm, &c.faction}) {
                if (!part->empty()) group.label += " \xC2\xB7 " + *part;
            }
        }
        group.total = saturating_add(group.total, *c.money);
        ++group.count;
    }
    const int with_money = overview.characters - overview.without_money;
    overview.summary = gold_all_characters_text(overview.total, static_cast<std::uint64_t>(with_money),
                                                static_cast<std::uint64_t>(overview.without_money));
    for (auto& [key, group] : groups) {
        group.text = gold_characters_text(group.label, group.total, static_cast<std::uint64_t>(group.count));
        overview.groups.push_back(std::move(group));
    }
    return overview;
}

}  // namespace hub
