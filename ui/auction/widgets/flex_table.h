#pragma once

// The item tables of the auction pages: a table view whose flexible columns share the width the
// other columns leave, by weight, on top of a base width each. The other columns size to their
// contents; the fit runs on every resize, show and model change, and after a manual resize of a
// column that is not flexible.

#include <QMetaObject>
#include <QTableView>

#include <utility>
#include <vector>

namespace hubui::auc {

class FlexTable : public QTableView {
    Q_OBJECT

public:
    explicit FlexTable(QWidget* parent = nullptr);
    ~FlexTable() override;

    // A model reset, a layout change, or rows put in or taken out fit the columns once, on the next
    // turn of the event loop rather than inside the model's own notification.
    void setModel(QAbstractItemModel* model) override;

    // The flexible columns as (logical column, base width in pixels), and one weight each; a missing
    // weight is 1. Only stores them: the caller fixes their header sections and fits.
    void set_flexible_columns(std::vector<std::pair<int, int>> columns, std::vector<int> weights = {});
    const std::vector<std::pair<int, int>>& flexible_columns() const { return flexible_; }
    const std::vector<int>& weights() const { return weights_; }
    bool is_flexible(int column) const;
    // True while fit_columns resizes sections: its own resizes must not start another fit.
    bool fitting() const { return fitting_; }

    // Gives each flexible column its base width plus its share of the spare viewport width.
    void fit_columns();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<std::pair<int, int>> flexible_;
    std::vector<int> weights_;
    bool fitting_ = false;
    std::vector<QMetaObject::Connection> model_connections_;
};

}  // namespace hubui::auc
