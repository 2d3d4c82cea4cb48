/*
 * Turns an auction snapshot and its house list into the strings the page header shows, keeping no
 * state between calls. For the house picker, picker_houses decides which houses are offered and
 * house_entry_text names each one. The house line pairs its text with an object name, through
 * which the page's style sheet colours it. Missing data leads to a fallback text or a shorter one.
 */
#include "ui/auction/page/header_texts.h"

#include <algorithm>

#include "ui/auction/widgets/moment_text.h"

namespace hubui::auc {
namespace {

QString text_of(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

QString house_entry_text(const lw::V2House& house) {
    QString text = text_of(house.name.empty() ? house.id : house.name);
    const QString faction = text_of(house.faction);
    // "Stormrage" with faction "Horde" becomes "Stormrage (Horde)", while "Stormrage horde" stays
    // as it is.
    if (!faction.isEmpty() && !text.contains(faction, Qt::CaseInsensitive))
        text += QStringLiteral(" (") + faction + QStringLiteral(")");
    return text;
}

std::vector<const lw::V2House*> picker_houses(const lw::V2HouseList& list, const std::string& shown) {
    // While no house has items nothing is left out, otherwise the picker would be empty or hold
    // just the shown house.
    const bool any_items = std::any_of(list.houses.begin(), list.houses.end(),
                                       [](const lw::V2House& house) { return house.itemCount > 0; });
    std::vector<const lw::V2House*> houses;
    for (const lw::V2House& house : list.houses) {
        if (any_items && house.itemCount < 1 && house.id != shown) continue;
        // Points into the caller's list, which must outlive the result and stay unchanged while it
        // is used.
        houses.push_back(&house);
    }
    return houses;
}

HouseLine house_line(const hub::AuctionSnapshot& snapshot) {
    const QString yours = QStringLiteral("aucYourHouse");
    // The order of the cases matters: a match wins over everything else, and an unsure house is
    // called a guess before its faction could present it as the player's own. A match key without
    // a row gives an empty line.
    if (!snapshot.match_key.empty()) {
        for (const hub::HouseMatchRow& row : snapshot.house_matches) {
            if (row.key == snapshot.match_key)
                return {yours, QStringLiteral("Your auction house: ") + text_of(row.label)};
        }
        return {yours, QString()};
    }
    if (snapshot.house_id.empty()) return {QStringLiteral("aucYourHouseNone"), QString::fromUtf8(no_house_found_line)};
    if (snapshot.house_unsure) {
        return {QStringLiteral("aucYourHouseNone"),
                QStringLiteral("Best guess — open the auction house once to confirm your house")};
    }
    if (!snapshot.house_faction.empty())
        return {yours, QStringLiteral("Your auction house: ") + text_of(snapshot.house_faction)};
    const lw::V2House* house = snapshot.houses ? lw::find_house_by_name(*snapshot.houses, snapshot.house_id) : nullptr;
    const std::string& name = house != nullptr && !house->name.empty() ? house->name : snapshot.house_id;
    return {yours, QStringLiteral("Other auction house: ") + text_of(name)};
}

QString age_line(const hub::AuctionSnapshot& snapshot) {
    const double prices = snapshot.prices_time();
    if (prices <= 0) return QStringLiteral("No Blizzard data yet");
    QString text = QStringLiteral("Blizzard data from ") + moment_text(prices, snapshot.synced_at);
    const double next = snapshot.next_refresh_time();
    // A next refresh time of zero or less leaves this part out.
    if (next > 0) text += QStringLiteral(", next refresh ~") + moment_text(next, snapshot.synced_at);
    return text;
}

QString claim_entry_text(const std::string& faction, const std::string& realm) {
    QString text = faction.empty() ? text_of(realm) : text_of(faction) + QStringLiteral(" - ") + text_of(realm);
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace hubui::auc
