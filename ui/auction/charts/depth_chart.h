#pragma once

// How many units of one item are listed up to each price: a filled step line over the item's
// price depth, painted straight from the rows it was given.

#include <QWidget>

#include <vector>

#include "prices/documents/item_history.h"

namespace hubui::auc {

class DepthChart : public QWidget {
public:
    explicit DepthChart(QWidget* parent = nullptr);
    ~DepthChart() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Rows in strictly rising price order; empty for an item without listings.
    void set_levels(std::vector<lw::V2DepthRow> levels);
    const std::vector<lw::V2DepthRow>& levels() const { return levels_; }

    // Where the steps are drawn, for a chart of the given size.
    static QRectF plot_rect(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<lw::V2DepthRow> levels_;
};

}  // namespace hubui::auc
