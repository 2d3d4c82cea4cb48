#pragma once

// The texts the auction tables show in their cells: money, signed money and percent, counts, an
// item's name and the age of a price. Pure; no locale is read, so a decimal comma of the user's
// never reaches a price.

#include <QString>

#include <cstdint>

#include "auction/market/market_records.h"
#include "auction/money/price_source.h"

namespace hubui::auc {

// "123g 45s 67c".
QString money_qtext(qint64 copper);
// "▲ +1g", "▼ -2s 50c", and "0c" with no sign.
QString signed_money_text(qint64 copper);
// "▲ +1.5%", "▼ -0.1%", and "0.0%" with no sign for anything that rounds to zero at `decimals`.
QString signed_percent_text(double x, int decimals);
// "1,234,567".
QString grouped_count_text(qint64 n);
// The catalogue name, or "Item <id>" for an item the catalogue lacks.
QString row_item_text(const lw::MarketRow& row);
// "just now", "5 min old", "3 h old", "2 d old": truncated to whole units, unlike the rounded ages
// of the alert lines, so that a price never reads younger than it is.
QString short_age_text(double seconds);
// "No price yet", or the price's source and how old it is: "Blizzard API, 5 min old".
QString source_age_text(const lw::PriceSource& source);

}  // namespace hubui::auc
