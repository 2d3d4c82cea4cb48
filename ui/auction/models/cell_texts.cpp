#include "ui/auction/models/cell_texts.h"

#include <algorithm>
#include <cmath>

#include "auction/money/money_text.h"

namespace hubui::auc {
namespace {

const QString up_sign = QStringLiteral("\u25B2 +");
const QString down_sign = QStringLiteral("\u25BC -");

// An age far beyond any price's (or not a number at all) must still make a count that fits.
constexpr double age_max_seconds = 1e12;

}  // namespace

QString money_qtext(qint64 copper) { return QString::fromStdString(lw::money_text(copper)); }

QString signed_money_text(qint64 copper) {
    if (copper > 0) return up_sign + money_qtext(copper);
    // The text of the negative amount without its "-": the most negative amount has no positive twin.
    if (copper < 0) return down_sign + money_qtext(copper).mid(1);
    return money_qtext(0);
}

QString signed_percent_text(double x, int decimals) {
    const double half = 0.5 * std::pow(10.0, -decimals);
    if (std::abs(x) < half) return QString::number(0.0, 'f', decimals) + QLatin1Char('%');
    const QString digits = QString::number(std::abs(x), 'f', decimals) + QLatin1Char('%');
    return (x > 0 ? up_sign : down_sign) + digits;
}

QString grouped_count_text(qint64 n) { return QString::fromStdString(lw::group_digits(n)); }

QString row_item_text(const lw::MarketRow& row) {
    if (!row.name.empty()) return QString::fromStdString(row.name);
    return QStringLiteral("Item ") + QString::number(row.item_id);
}

QString short_age_text(double seconds) {
    const double age = std::min(seconds, age_max_seconds);
    if (!(age >= 90)) return QStringLiteral("just now");
    if (age < 3600) return QString::number(static_cast<qint64>(age / 60)) + QStringLiteral(" min old");
    if (age < 172800) return QString::number(static_cast<qint64>(age / 3600)) + QStringLiteral(" h old");
    return QString::number(static_cast<qint64>(age / 86400)) + QStringLiteral(" d old");
}

QString source_age_text(const lw::PriceSource& source) {
    if (source.label.empty()) return QStringLiteral("No price yet");
    return QString::fromStdString(source.label) + QStringLiteral(", ") + short_age_text(source.age);
}

}  // namespace hubui::auc
