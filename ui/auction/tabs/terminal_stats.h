#pragma once

// The texts of the item terminal's header and "Item Stats" card for one item: pure, so that the
// card's 21 rows can be checked as a table.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "auction/desk/auction_snapshot.h"
#include "auction/market/summary_figures.h"
#include "auction/series/chart_indicators.h"
#include "prices/documents/catalog.h"

namespace hubui::auc {

// One value of the stats card: its text and the object name that styles it.
struct StatText {
    QString caption;
    QString text;
    QString style;

    bool operator==(const StatText&) const = default;
};

// The card's captions, in order.
const std::vector<QString>& stat_captions();

// "12.3% under", "7.0% over", "at average", or the dash when there is no deal.
QString deal_text(std::optional<double> deal);
// "aucStatUp" above 0, "aucStatDown" below, else "aucStat".
QString change_style(double percent);
// The name of a catalogue quality, clamped to 0..5.
QString quality_name(int quality);
// "group · subclass · quality · Item id", or "Other · Item id" without a catalogue entry.
QString item_note_line(const lw::V2CatalogItem* item, std::int64_t item_id);

// The card's rows for an item row of the shown house's summary; `with_history` says whether the
// indicators were worked out with the item's history.
std::vector<StatText> stat_texts(const lw::SummaryFigures& figures, const lw::ChartIndicators& indicators,
                                 bool with_history, const hub::AuctionSnapshot::MarketTotals& totals);

}  // namespace hubui::auc
