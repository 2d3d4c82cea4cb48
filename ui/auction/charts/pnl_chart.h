#pragma once

// The realized profit and loss of the portfolio: one bar per UTC day, gains above the zero line
// and losses below, with the running total as a line on a scale of its own. Painted straight from
// the days it was given.

#include <QRectF>
#include <QWidget>

#include <vector>

#include "auction/portfolio/ledger_view.h"

namespace hubui::auc {

// A value axis that always holds 0, with 8 % of its range added beyond each end that has data
// (below 0 only when a value is negative).
struct ValueScale {
    double low = 0;
    double high = 1;

    bool operator==(const ValueScale&) const = default;
};
ValueScale value_scale(const std::vector<double>& values);

class PnlChart : public QWidget {
public:
    explicit PnlChart(QWidget* parent = nullptr);
    ~PnlChart() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Days in ascending order, as the ledger view gives them.
    void set_days(std::vector<lw::PnlDay> days);
    const std::vector<lw::PnlDay>& days() const { return days_; }

    // Where the bars are drawn, for a chart of the given size.
    static QRectF plot_rect(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<lw::PnlDay> days_;
};

}  // namespace hubui::auc
