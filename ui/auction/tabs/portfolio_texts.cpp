/*
 * Writes the portfolio tab's texts from a computed ledger view and holds no state. The tab pairs
 * the five tiles with its titles by index, and uses the realized style for the colour of the
 * third. Character labels also serve as keys: the tab finds the chosen character again by this
 * text after new data.
 */
#include "ui/auction/tabs/portfolio_texts.h"

#include <QStringList>

#include "auction/desk/auction_snapshot.h"
#include "auction/money/money_text.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

QString grouped(std::int64_t n) { return q(lw::group_digits(n)); }

// Picks the singular for exactly 1, so 0 reads "0 sales" and 1 reads "1 sale".
QString counted(std::int64_t n, const char* one, const char* many) {
    return grouped(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

}  // namespace

std::array<TileText, 5> portfolio_tiles(const lw::LedgerView& view) {
    std::array<TileText, 5> tiles;
    QString revenue_note = counted(view.sales, "sale", "sales");
    // The note has room for one addition: sales still awaiting mail take the place of the words
    // about the cut.
    if (view.awaiting <= 0) {
        revenue_note += QStringLiteral(", after the cut");
    } else {
        revenue_note += theme::dotSeparator + grouped(view.awaiting) + QStringLiteral(" awaiting mail");
    }
    tiles[0] = {money_qtext(view.revenue), revenue_note};
    tiles[1] = {money_qtext(view.spend), counted(view.purchases, "purchase", "purchases")};
    tiles[2] = {signed_money_text(view.realized), QStringLiteral("After costs and ") +
                                                      q(lw::format_money(static_cast<double>(view.deposits_lost))) +
                                                      QStringLiteral(" deposits lost")};
    // Widened before adding, so the sum is made in 64 bits.
    const std::int64_t finished = static_cast<std::int64_t>(view.sales) + view.unsold;
    // With nothing sold or unsold there is no rate, so a dash is shown rather than 0%. The rate is
    // a fraction: 0.75 becomes "75%".
    tiles[3] = {finished < 1 ? theme::dashText : QString::number(view.sell_through * 100, 'f', 0) + QLatin1Char('%'),
                grouped(view.sales) + QStringLiteral(" sold, ") + grouped(view.unsold) + QStringLiteral(" not sold")};
    // Needs a sale, not just a finished auction: with 0 sold and 5 unsold the rate above is shown,
    // but this is a dash.
    tiles[4] = {view.sales < 1 ? theme::dashText : money_qtext(view.average_sale),
                QStringLiteral("Per auction, before the cut")};
    return tiles;
}

QString realized_style(std::int64_t realized) {
    if (realized > 0) return QStringLiteral("aucValueUp");
    if (realized < 0) return QStringLiteral("aucValueDown");
    return QStringLiteral("aucValue");
}

QString character_label(const lw::AuctionCharacter& character) {
    QStringList details;
    if (!character.id.realm.empty()) details << q(character.id.realm);
    // Other flavors add nothing to the label.
    if (character.id.flavor == "_classic_era_") details << QStringLiteral("Classic Era");
    const QString name = q(character.id.name);
    // Without details the name stands alone, with no empty brackets.
    if (details.isEmpty()) return name;
    return name + QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::vector<PnlRow> pnl_model_rows(const std::vector<lw::PnlItemRow>& rows, const hub::AuctionSnapshot* snapshot) {
    std::vector<PnlRow> out;
    out.reserve(rows.size());
    for (const lw::PnlItemRow& row : rows) {
        QString text;
        // The ledger's own name goes first, so such a row reads the same whether or not a snapshot
        // is loaded.
        if (!row.name.empty()) {
            text = q(row.name);
        } else if (snapshot != nullptr && row.item_id > 0) {
            text = q(snapshot->item_display_name(row.item_id));
        } else {
            text = QStringLiteral("Item ") + QString::number(row.item_id);
        }
        // The whole ledger row goes along with its text; order and number of rows stay those of
        // the input.
        out.push_back({row, std::move(text)});
    }
    return out;
}

}  // namespace hubui::auc
