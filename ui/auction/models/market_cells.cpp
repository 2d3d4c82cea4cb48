/*
 * Turns one market row into what a table cell shows, keyed by a fixed column id and not by the
 * position on screen. market_item_texts() prepares the sort and search texts once per row;
 * market_cell() then takes the row, those texts and an id, and hands each role to a helper. Text
 * and sort key follow the same conditions, so a cell with the dash has no key, while the trend
 * column has a key but no text. Nothing is stored between calls.
 */
#include "ui/auction/models/market_cells.h"

#include <QList>

#include "auction/money/money_text.h"
#include "ui/auction/models/cell_texts.h"
#include "ui/auction/models/cell_values.h"
#include "ui/auction/models/item_roles.h"
#include "ui/auction/models/market_columns.h"
#include "ui/theme/colors.h"
#include "ui/theme/texts.h"

namespace hubui::auc {
namespace {

namespace col = market_column;

// A deal this close to the average reads as "at average"; both bounds belong to the deals.
constexpr double deal_threshold = 0.05;

// In UTF-8 every character outside ASCII is made of bytes from 0x80 up, so one such byte settles
// it. The cast matters where char is signed: those bytes would be negative and never reach 0x80.
// An empty text counts as ASCII.
bool is_ascii(const std::string& text) {
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) >= 0x80) return false;
    }
    return true;
}

// QString::toLower of an ASCII text, straight from its bytes: Qt's own looks up the properties of
// every character, and with the text made first it was most of what a refill of 100,000 rows cost.
QString ascii_lower(const std::string& text) {
    // One QChar per byte is right only for ASCII, so callers must check is_ascii() first. The
    // buffer starts uninitialized and the loop has to write every position.
    QString lower(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = lower.data();
    // Upper and lower case lie 32 apart in ASCII: 'A' is 65 and becomes 97, 'a'. Digits, blanks
    // and signs pass unchanged.
    for (const char byte : text)
        *out++ = QLatin1Char(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte);
    return lower;
}

QString fixed1(double x) { return QString::number(x, 'f', 1); }

// The deal is in percent and positive when the price is below the average: 3.24 gives "3.2%
// under", -3.24 gives "3.2% over", 0.04 gives "at average". The threshold is where one decimal
// starts to round up to 0.1, so "0.0% under" does not appear.
QString deal_text(const std::optional<double>& deal) {
    if (!deal) return theme::dashText;
    if (*deal >= deal_threshold) return fixed1(*deal) + QStringLiteral("% under");
    if (*deal <= -deal_threshold) return fixed1(-*deal) + QStringLiteral("% over");
    return QStringLiteral("at average");
}

// The whole 30-day move as a fraction of its first value; none for a trend that cannot say.
std::optional<double> trend_move(const lw::MarketRow& row) {
    // One point shows no move, and a first value of 0 or less cannot be divided by meaningfully.
    if (row.trend.size() < 2 || row.trend.front() <= 0) return std::nullopt;
    const double first = static_cast<double>(row.trend.front());
    // From 200 to 250 this gives 0.25, from 200 to 150 it gives -0.25. Being relative, it lets
    // cheap and dear items sort together; values between the ends do not count.
    return (static_cast<double>(row.trend.back()) - first) / first;
}

QVariant display(const lw::MarketRow& row, int id, ChangeColumns shown) {
    switch (id) {
        case col::item:
            return row_item_text(row);
        case col::category:
            return QString::fromStdString(row.category);
        case col::lowest:
            return money_qtext(row.lowest);
        case col::market:
            return money_qtext(row.market);
        case col::supply:
            return grouped_count_text(row.supply);
        case col::deal:
            return deal_text(row.deal_14d);
        case col::change_24h:
            return shown.day ? signed_percent_text(row.change_24h, 1) : theme::dashText;
        case col::change_7d:
            return shown.week ? signed_percent_text(row.change_7d, 1) : theme::dashText;
        case col::volatility:
            return fixed1(row.volatility) + QLatin1Char('%');
        case col::turnover:
            return grouped_count_text(row.turnover);
        case col::vendor_flip:
            return row.vendor_flip > 0 ? QLatin1Char('+') + money_qtext(row.vendor_flip) : theme::dashText;
        case col::house_gap:
            return row.gap ? QLatin1Char('+') + fixed1(row.gap->margin) + QLatin1Char('%') : theme::dashText;
        default:
            return {};  // the trend is drawn, not written
    }
}

// Item, vendor flip and house gap explain more than their cells do; the other columns repeat the
// cell's text.
QVariant tool_tip(const lw::MarketRow& row, int id, ChangeColumns shown) {
    switch (id) {
        case col::item: {
            QString tip = row_item_text(row);
            if (!row.category.empty()) tip += QStringLiteral(" - ") + QString::fromStdString(row.category);
            tip += QStringLiteral(" (item ") + QString::number(row.item_id) + QLatin1Char(')');
            return tip_value(tip);
        }
        case col::vendor_flip:
            // Without a flip there is nothing to explain: the break leads to the shared ending,
            // which gives the cell's own dash as the tip. The house gap does the same.
            if (row.vendor_flip <= 0) break;
            return tip_value(QStringLiteral("A vendor pays ") + money_qtext(row.vendor_price) +
                             QStringLiteral(" for one; the lowest buyout is ") + money_qtext(row.lowest) +
                             QLatin1Char('.'));
        case col::house_gap:
            if (!row.gap) break;
            return tip_value(
                QStringLiteral("Lowest asking price ") + money_qtext(row.gap->buy_price) + QStringLiteral(" at ") +
                QString::fromStdString(row.gap->buy_house) + QStringLiteral(", ") + money_qtext(row.gap->sell_price) +
                QStringLiteral(" at ") + QString::fromStdString(row.gap->sell_house) + QStringLiteral(": ") +
                money_qtext(row.gap->profit) + QStringLiteral(" each after the cut. Asking prices, not sales."));
        default:
            break;
    }
    // The trend has no text, so its value is invalid here and the cell gets no tip.
    const QVariant shown_value = display(row, id, shown);
    return shown_value.isValid() ? tip_value(shown_value.toString()) : QVariant();
}

// Keys are raw values, not the rounded texts: deals of 0.04 and -0.04 both read "at average" yet
// still sort apart. `texts` must have been made from this same row, or the item column sorts by
// another item's name.
QVariant sort_key(const lw::MarketRow& row, const MarketItemTexts& texts, int id, ChangeColumns shown) {
    const auto number = [](auto x) { return QVariant(static_cast<double>(x)); };
    switch (id) {
        case col::item:
            return texts.key;
        case col::category:
            return text_key(QString::fromStdString(row.category));
        case col::lowest:
            return number(row.lowest);
        case col::market:
            return number(row.market);
        case col::supply:
            return number(row.supply);
        case col::deal:
            return row.deal_14d ? number(*row.deal_14d) : QVariant();
        case col::change_24h:
            // A hidden change gives no key, so rows cannot be ordered by a figure the user does
            // not see.
            return shown.day ? number(row.change_24h) : QVariant();
        case col::change_7d:
            return shown.week ? number(row.change_7d) : QVariant();
        case col::volatility:
            return number(row.volatility);
        case col::turnover:
            return number(row.turnover);
        case col::vendor_flip:
            return row.vendor_flip > 0 ? number(row.vendor_flip) : QVariant();
        case col::house_gap:
            return row.gap ? number(row.gap->margin) : QVariant();
        case col::trend: {
            const std::optional<double> move = trend_move(row);
            return move ? number(*move) : QVariant();
        }
        default:
            return {};
    }
}

QVariant foreground(const lw::MarketRow& row, int id) {
    switch (id) {
        case col::category:
            return brush_value(theme::inkSoft);
        case col::deal:
            // Only a deal under the average stands out; one over it stays as neutral as one at
            // average or none.
            return brush_value(row.deal_14d && *row.deal_14d >= deal_threshold ? theme::up : theme::inkSoft);
        // A hidden change keeps its colour: the dash still tells which way the item went.
        case col::change_24h:
            return brush_value(sign_color(row.change_24h));
        case col::change_7d:
            return brush_value(sign_color(row.change_7d));
        case col::vendor_flip:
            return brush_value(row.vendor_flip > 0 ? theme::highlight : theme::dim);
        case col::house_gap:
            return brush_value(row.gap ? theme::highlight : theme::dim);
        default:
            return {};
    }
}

// Builds a new list at each call. A row without a trend gives an empty list, not an invalid value.
QVariant trend_values(const lw::MarketRow& row) {
    QList<double> values;
    values.reserve(static_cast<qsizetype>(row.trend.size()));
    for (const std::int64_t value : row.trend)
        values.append(static_cast<double>(value));
    return QVariant::fromValue(values);
}

int alignment(int id) { return id == col::item || id == col::category || id == col::trend ? align_left : align_right; }

}  // namespace

MarketItemTexts market_item_texts(const lw::MarketRow& row) {
    MarketItemTexts texts;
    if (row.name.empty()) {
        // Must stay the lower-cased form of the "Item <id>" that row_item_text() shows, or sorting
        // and searching would disagree with the cell.
        texts.key = QStringLiteral("item ") + QString::number(row.item_id);
    } else if (is_ascii(row.name)) {
        texts.key = ascii_lower(row.name);
    } else {
        // Outside ASCII the two forms can differ, so both are made: a Greek final sigma stays as
        // it is when lower-cased but folds to the ordinary sigma. The early return keeps the
        // folded text from being overwritten below.
        const QString shown = QString::fromStdString(row.name);
        texts.key = shown.toLower();
        texts.folded = shown.toCaseFolded();
        return texts;
    }
    // ASCII letters lower-case and fold alike.
    texts.folded = texts.key;
    // The copy shares the key's buffer, since QString copies its characters only on a write.
    return texts;
}

QVariant market_cell(const lw::MarketRow& row, const MarketItemTexts& texts, int id, int role, ChangeColumns shown) {
    // Also keeps out ids that have no header, as market_header() makes the same test before it
    // indexes its table.
    if (id < 0 || id >= col::count) return {};
    switch (role) {
        case Qt::DisplayRole:
            return display(row, id, shown);
        case Qt::ToolTipRole:
            return tool_tip(row, id, shown);
        case Qt::TextAlignmentRole:
            return alignment(id);
        case Qt::ForegroundRole:
            return foreground(row, id);
        case SortKeyRole:
            return sort_key(row, texts, id, shown);
        // The item id and the quality are answered for every column, so a caller can read them
        // from whichever cell it has; trend values come from the trend column alone.
        case ItemIdRole:
            return QVariant(static_cast<qlonglong>(row.item_id));
        case QualityRole:
            return row.quality;
        case TrendRole:
            return id == col::trend ? trend_values(row) : QVariant();
        default:
            return {};
    }
}

QVariant market_header(int id, int role) {
    struct Header {
        const char* title;
        const char* tip;
    };
    // Indexed by column id, so the entries must follow the numbers in market_column. An entry left
    // out at the end would still compile, with a null title that shows as an empty header.
    static const Header headers[col::count] = {
        {"Item", nullptr},
        {"Category", nullptr},
        {"Lowest", "The lowest buyout for one, as Blizzard listed it at the last hourly look."},
        {"Market", "The middle buyout for one, weighted by how many are listed."},
        {"Listed Supply", "Listed Supply: units listed for sale now. Listings, not sales."},
        {"Deal %", "How far the lowest price is under (or over) the 14-day average market price."},
        {"24h", nullptr},
        {"7d", nullptr},
        {"Volatility", "How much the price moved over 30 days (standard deviation as a share of the average)."},
        {"Est. Turnover",
         "Est. Turnover: an estimate of units that left the listings in 24 hours. An estimate, not executed trades."},
        {"Vendor Flip", "A vendor pays more for one than the lowest buyout asks."},
        {"House Gap",
         "The gap between the lowest asking prices of two auction houses, after the selling house's cut. Asking "
         "prices, not sales."},
        {"30d Trend", nullptr},
    };
    if (id < 0 || id >= col::count) return {};
    const Header& header = headers[id];
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(header.title);
        case Qt::TextAlignmentRole:
            return alignment(id);
        case Qt::ToolTipRole:
            return header.tip ? QVariant(QString::fromUtf8(header.tip)) : QVariant();
        default:
            return {};
    }
}

}  // namespace hubui::auc
