/*
 * Turns an auction snapshot into the words and colours of the overview's tiles and heat cells,
 * without touching a widget. The tile and heat functions take a null snapshot and answer it with
 * placeholder texts. The checks at the top settle which figures exist: first whether there is a
 * house summary, then whether it has a day of history. While that history is missing, the 24-hour
 * figures give way to dashes and a building note.
 */
#include "ui/auction/tabs/overview_texts.h"

#include <algorithm>
#include <cmath>

#include "auction/money/money_text.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/auction/widgets/moment_text.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

// In seconds, the unit of the snapshot times it is added to.
constexpr double day = 86400;

QString q(const std::string& text) { return QString::fromStdString(text); }

QString grouped(std::int64_t n) { return q(lw::group_digits(n)); }

// A snapshot can be there without a summary, so both are tested. A true result also tells the
// caller that the pointer may be dereferenced.
bool has_summary(const hub::AuctionSnapshot* snapshot) { return snapshot != nullptr && snapshot->has_house_summary; }

QString mover_line(const hub::AuctionSnapshot& snapshot, const char* label, std::int64_t item, double change) {
    return QString::fromUtf8(label) + q(snapshot.item_display_name(item)) + QLatin1Char(' ') +
           signed_percent_text(change, 1);
}

}  // namespace

bool building_history(const hub::AuctionSnapshot* snapshot) {
    // The summary test comes first because it guards the null pointer. False therefore has two
    // meanings: the day history is there, or there is no summary at all.
    return has_summary(snapshot) && !snapshot->totals.has_day_history;
}

QString history_note(const hub::AuctionSnapshot& snapshot) {
    // A start of zero or less counts as unknown, and the time of the prices stands in for it. A
    // start of 1,000,000 gives the moment 1,086,400.
    const double start = snapshot.history_start > 0 ? snapshot.history_start : snapshot.prices_time();
    return QStringLiteral("24h numbers by about ") + moment_text(start + day, snapshot.synced_at);
}

std::array<TileText, 4> overview_tiles(const hub::AuctionSnapshot* snapshot) {
    const QString& dash = theme::dashText;
    if (!has_summary(snapshot)) {
        return {TileText{dash, QStringLiteral("No auction house data yet")}, TileText{dash, QString()},
                TileText{dash, QStringLiteral("Units. An estimate, not trades.")}, TileText{dash, QString()}};
    }
    const hub::AuctionSnapshot::MarketTotals& totals = snapshot->totals;
    std::array<TileText, 4> tiles;
    tiles[0] = {grouped(totals.listed_items), grouped(totals.listed_auctions) + QStringLiteral(" auctions")};
    tiles[1] = {q(lw::format_money(totals.listed_value)),
                grouped(totals.listed_units) + QStringLiteral(" units listed")};
    // The first two tiles need just the current totals. These two need a day of history, so until
    // it is there they say so instead of showing numbers.
    if (building_history(snapshot)) {
        tiles[2] = {dash, QStringLiteral("Building history")};
        tiles[3] = {QStringLiteral("Building history"), history_note(*snapshot)};
    } else {
        tiles[2] = {grouped_count_text(totals.turnover_units), QStringLiteral("Units. An estimate, not trades.")};
        tiles[3] = {QStringLiteral("\u25B2 ") + grouped_count_text(totals.rising) + QStringLiteral("   \u25BC ") +
                        grouped_count_text(totals.falling),
                    grouped_count_text(totals.unchanged) + QStringLiteral(" unchanged")};
    }
    return tiles;
}

QColor heat_colour(double change_24h) {
    // NaN has to leave here: it fails the test for a rise below and would be painted as a fall.
    if (change_24h == 0 || std::isnan(change_24h)) return theme::cardFill;
    // The share of the up or down colour runs from just above 0.08 to 0.40, so even a tiny change
    // is set apart from none. A change of 3 or -3 gives 0.5 * 0.32 + 0.08 = 0.24; from 6 on it
    // stays at 0.40.
    const double t = std::min(std::fabs(change_24h) / 6, 1.0) * 0.32 + 0.08;
    return theme::mix(theme::cardFill, change_24h > 0 ? theme::up : theme::down, t);
}

HeatTexts heat_texts(const hub::AuctionSnapshot* snapshot, std::size_t index) {
    HeatTexts texts;
    texts.colour = theme::cardFill;
    texts.change = theme::dashText;
    const lw::CategoryHeat* record =
        snapshot != nullptr && index < snapshot->categories.size() ? &snapshot->categories[index] : nullptr;
    // An index past the end of the categories arrives here as a null record and reads like an
    // empty category. Past this point the snapshot is known not to be null.
    if (record == nullptr || record->item_count <= 0) {
        texts.lines[0] = QStringLiteral("Nothing listed");
        return texts;
    }
    const bool building = building_history(snapshot);
    texts.colour = heat_colour(record->change_24h);
    // While history is building, the dash set at the start stays.
    if (!building) texts.change = signed_percent_text(record->change_24h, 1);
    // The week has a flag of its own, so the 7d figure can still be a dash when the 24-hour change
    // is shown.
    texts.lines[0] = QStringLiteral("7d ") +
                     (snapshot->totals.has_week_history ? signed_percent_text(record->change_7d, 1) : theme::dashText) +
                     theme::dotSeparator + grouped(record->item_count) +
                     (record->item_count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
    texts.lines[1] = QStringLiteral("Listed value ") + q(lw::format_money(record->listed_value));
    // An item id of 0 means that there is no such mover. The loser is named just when there is no
    // gainer, so a cell with both shows the gainer.
    if (record->top_gainer != 0) {
        texts.lines[2] = mover_line(*snapshot, "Top: ", record->top_gainer, record->top_gain);
    } else if (record->top_loser != 0) {
        texts.lines[2] = mover_line(*snapshot, "Weakest: ", record->top_loser, record->top_loss);
    } else {
        texts.lines[2] = building ? QStringLiteral("Building history") : QStringLiteral("No movers in 24h");
    }
    return texts;
}

}  // namespace hubui::auc
