#include "ui/auction/widgets/moment_text.h"

#include <QDateTime>

#include <cmath>

namespace hubui::auc {
namespace {

// Far beyond any date shown; keeps the conversion defined for any double.
constexpr double seconds_limit = 253402300799.0;  // 9999-12-31T23:59:59Z

QDateTime local_moment(double t) {
    const double bounded = std::isfinite(t) ? std::fmax(-seconds_limit, std::fmin(t, seconds_limit)) : 0.0;
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(bounded), Qt::LocalTime);
}

}  // namespace

QString moment_text(double t, double reference) {
    const QDateTime moment = local_moment(t);
    const QString time = moment.toString(QStringLiteral("h:mm AP"));
    if (moment.date() == local_moment(reference).date()) return time;
    return moment.toString(QStringLiteral("MMM d")) + QStringLiteral(", ") + time;
}

}  // namespace hubui::auc
