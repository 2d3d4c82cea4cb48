/*
 * Turns the computed figures of one item into the strings and style names that the item terminal
 * shows, without touching a widget. stat_texts appends its rows in a fixed sequence and gives each
 * the caption at the same position of stat_captions, so the two must be changed together. A figure
 * that is absent becomes the dash. The tab also uses the caption text to find the label a row
 * belongs to, which is why captions have to stay distinct.
 */
#include "ui/auction/tabs/terminal_stats.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "auction/money/money_text.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

const QString stat_style = QStringLiteral("aucStat");
const QString up_style = QStringLiteral("aucStatUp");

QString q(const std::string& text) { return QString::fromStdString(text); }

QString money(std::int64_t copper) { return q(lw::money_text(copper)); }

QString compact(double copper) { return q(lw::format_money(copper)); }

QString range_text(double low, double high) { return compact(low) + QStringLiteral(" to ") + compact(high); }

// Shares the 0.05 limit of deal_text, so a row that reads "at average" keeps the plain style. A
// price over the average is not marked either: only deals under it get the up style.
QString deal_style(std::optional<double> deal) { return deal && *deal >= 0.05 ? up_style : stat_style; }

// An average of whole copper prices, to the nearest copper, halves away from zero.
QString average_text(std::optional<double> value) {
    if (!value) return theme::dashText;
    return money(static_cast<std::int64_t>(std::llround(*value)));
}

// The percent is ignored while the change is not known, so a placeholder 0 is not presented as a
// real "no change".
StatText change_row(bool known, double percent) {
    if (!known) return {QString(), QStringLiteral("Building"), stat_style};
    return {QString(), signed_percent_text(percent, 1), change_style(percent)};
}

}  // namespace

const std::vector<QString>& stat_captions() {
    // Built on the first call and kept for the life of the program, which is what makes returning
    // a reference valid. The order is the order in which stat_texts adds its rows.
    static const std::vector<QString> captions = {
        QStringLiteral("Lowest (Blizzard)"),
        QStringLiteral("Market"),
        QStringLiteral("Middle Half"),
        QStringLiteral("Listed Supply"),
        QStringLiteral("Auctions"),
        QStringLiteral("Est. Turnover (24h)"),
        QStringLiteral("Deal vs 14d Avg"),
        QStringLiteral("Deal vs 30d Avg"),
        QStringLiteral("Spread"),
        QStringLiteral("Change 24h"),
        QStringLiteral("Change 7d"),
        QStringLiteral("Change 30d"),
        QStringLiteral("Volatility (30d)"),
        QStringLiteral("30d Range"),
        QStringLiteral("SMA 24h"),
        QStringLiteral("SMA 7d"),
        QStringLiteral("SMA 14d"),
        QStringLiteral("EMA 7d"),
        QStringLiteral("EMA 14d"),
        QStringLiteral("Band (14d)"),
        QStringLiteral("Near Lowest"),
    };
    return captions;
}

QString deal_text(std::optional<double> deal) {
    if (!deal) return theme::dashText;
    // 0.05 is the smallest deal that prints as 0.1 with one decimal; without the limit 0.04 would
    // read "0.0% under". A deal of -7 is negated for display and reads "7.0% over".
    if (*deal >= 0.05) return QString::number(*deal, 'f', 1) + QStringLiteral("% under");
    if (*deal <= -0.05) return QString::number(-*deal, 'f', 1) + QStringLiteral("% over");
    return QStringLiteral("at average");
}

QString change_style(double percent) {
    // A NaN fails both comparisons and so ends up with the plain style, as 0 does.
    if (percent > 0) return up_style;
    if (percent < 0) return QStringLiteral("aucStatDown");
    return stat_style;
}

QString quality_name(int quality) {
    static const QString names[] = {QStringLiteral("Poor"), QStringLiteral("Common"), QStringLiteral("Uncommon"),
                                    QStringLiteral("Rare"), QStringLiteral("Epic"),   QStringLiteral("Legendary")};
    // The clamp keeps the index inside the six names: 7 gives "Legendary" and -1 gives "Poor".
    return names[std::clamp(quality, 0, 5)];
}

QString item_note_line(const lw::V2CatalogItem* item, std::int64_t item_id) {
    QStringList parts;
    if (item != nullptr) {
        const std::string_view group = lw::category_group(item->category);
        // A string_view need not end in a null character, so its length is passed along with the
        // pointer.
        parts << QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size()));
        // An empty subclass is left out altogether, since joining it would put two separators side
        // by side.
        if (!item->subclass.empty()) parts << q(item->subclass);
        parts << quality_name(item->quality);
    } else {
        parts << QStringLiteral("Other");
    }
    parts << QStringLiteral("Item ") + QString::number(item_id);
    return parts.join(theme::dotSeparator);
}

std::vector<StatText> stat_texts(const lw::SummaryFigures& f, const lw::ChartIndicators& ind, bool with_history,
                                 const hub::AuctionSnapshot::MarketTotals& totals) {
    std::vector<StatText> rows;
    rows.reserve(stat_captions().size());
    const auto add = [&rows](StatText row) {
        // The count of rows so far is the index of the caption for this one: the first add gets
        // caption 0, the next caption 1. The caption must be read before the push, and one add
        // more than there are captions would read past the end of the list.
        row.caption = stat_captions()[rows.size()];
        rows.push_back(std::move(row));
    };
    add({{}, money(f.lowest), stat_style});
    add({{}, money(f.market), stat_style});
    add({{}, range_text(static_cast<double>(f.p25), static_cast<double>(f.p75)), stat_style});
    add({{}, grouped_count_text(f.listed), stat_style});
    add({{}, grouped_count_text(f.auctions), stat_style});
    add({{}, grouped_count_text(f.turnover_24h), stat_style});
    add({{}, deal_text(ind.deal_vs_14d), deal_style(ind.deal_vs_14d)});
    add({{}, deal_text(ind.deal_vs_30d), deal_style(ind.deal_vs_30d)});
    // The spread is a fraction and is scaled here: 0.125 shows as "12.5%". The changes and the
    // volatility below are printed unscaled, as they are percentages already.
    add({{},
         ind.spread ? QString::number(*ind.spread * 100.0, 'f', 1) + QLatin1Char('%') : theme::dashText,
         stat_style});
    add(change_row(totals.has_day_history, ind.change_24h));
    add(change_row(totals.has_week_history, ind.change_7d));
    // A 30-day change the server already knows shows even before a day of history (a NaN is not 0).
    add(change_row(totals.has_day_history || !(ind.change_30d == 0), ind.change_30d));
    add({{}, QString::number(ind.volatility_30d, 'f', 1) + QLatin1Char('%'), stat_style});
    add({{}, range_text(static_cast<double>(ind.low_30d), static_cast<double>(ind.high_30d)), stat_style});
    add({{}, average_text(ind.sma_24h), stat_style});
    add({{}, average_text(ind.sma_7d), stat_style});
    add({{}, average_text(ind.sma_14d), stat_style});
    add({{}, average_text(ind.ema_7d), stat_style});
    add({{}, average_text(ind.ema_14d), stat_style});
    add({{}, ind.band_14d ? range_text(ind.band_14d->lower, ind.band_14d->upper) : theme::dashText, stat_style});
    // The share is a percentage already and is rounded to whole numbers: 40 units with a share of
    // 12.4 read "40 units (12%)". Without history the row shows the dash, whatever the indicator
    // fields hold.
    add({{},
         with_history ? grouped_count_text(ind.near_lowest_units) + QStringLiteral(" units (") +
                            QString::number(ind.near_lowest_share, 'f', 0) + QStringLiteral("%)")
                      : theme::dashText,
         stat_style});
    return rows;
}

}  // namespace hubui::auc
