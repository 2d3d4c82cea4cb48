/*
 * Shares the viewport width among the flexible columns. set_flexible_columns stores what to share
 * and fit_columns applies it, called straight from resize and show events and by a zero timer
 * after model signals. Until flexible columns and a model are both set, a fit does nothing.
 */
#include "ui/auction/widgets/flex_table.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>
#include <cstdint>

namespace hubui::auc {

FlexTable::FlexTable(QWidget* parent) : QTableView(parent) {}

FlexTable::~FlexTable() = default;

void FlexTable::setModel(QAbstractItemModel* model) {
    // Setting the same model again keeps the existing connections, which would otherwise be
    // dropped and made anew.
    if (model == this->model()) {
        QTableView::setModel(model);
        return;
    }
    // Signals from the old model must no longer start fits once another is shown.
    for (const QMetaObject::Connection& connection : model_connections_)
        disconnect(connection);
    model_connections_.clear();
    QTableView::setModel(model);
    if (model == nullptr) return;
    const auto fit_later = [this] { QTimer::singleShot(0, this, [this] { fit_columns(); }); };
    model_connections_.push_back(connect(model, &QAbstractItemModel::modelReset, this, fit_later));
    model_connections_.push_back(connect(model, &QAbstractItemModel::layoutChanged, this, fit_later));
    model_connections_.push_back(connect(model, &QAbstractItemModel::rowsInserted, this, fit_later));
    model_connections_.push_back(connect(model, &QAbstractItemModel::rowsRemoved, this, fit_later));
}

void FlexTable::set_flexible_columns(std::vector<std::pair<int, int>> columns, std::vector<int> weights) {
    flexible_ = std::move(columns);
    weights_ = std::move(weights);
    // Keeps both lists equally long, as fit_columns indexes them together; surplus weights are cut
    // off.
    if (weights_.size() != flexible_.size()) weights_.resize(flexible_.size(), 1);
}

bool FlexTable::is_flexible(int column) const {
    return std::any_of(flexible_.begin(), flexible_.end(),
                       [column](const std::pair<int, int>& flexible) { return flexible.first == column; });
}

void FlexTable::fit_columns() {
    if (flexible_.empty() || model() == nullptr || fitting_) return;
    fitting_ = true;
    QHeaderView* header = horizontalHeader();
    std::int64_t fixed = 0;
    const int columns = model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        // Hidden columns take no width, so they must not reduce the spare.
        if (!is_flexible(column) && !header->isSectionHidden(column)) fixed += header->sectionSize(column);
    }
    std::int64_t total_weight = 0;
    std::int64_t base_sum = 0;
    for (std::size_t i = 0; i < flexible_.size(); ++i) {
        if (weights_[i] > 0) total_weight += weights_[i];
        base_sum += flexible_[i].second;
    }
    // Never negative: in a viewport too narrow for the bases, the flexible columns keep their base
    // width and the table scrolls.
    const std::int64_t spare = std::max<std::int64_t>(0, viewport()->width() - base_sum - fixed);
    std::int64_t given = 0;
    for (std::size_t i = 0; i < flexible_.size(); ++i) {
        const std::int64_t weight = weights_[i];
        // With a spare of 100 and weights 1, 1, 1 the shares are 33, 33 and, by the line below,
        // 34. A weight of zero or less gets nothing extra.
        std::int64_t extra = total_weight > 0 ? std::max<std::int64_t>(weight, 0) * spare / total_weight : 0;
        // The last column takes what the others' truncated shares left, so no pixel is lost.
        if (i + 1 == flexible_.size() && weight > 0) extra = spare - given;
        given += extra;
        const int size = static_cast<int>(std::min<std::int64_t>(flexible_[i].second + extra, INT32_MAX));
        if (header->sectionSize(flexible_[i].first) != size) header->resizeSection(flexible_[i].first, size);
    }
    fitting_ = false;
}

void FlexTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fit_columns();
}

void FlexTable::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    fit_columns();
}

}  // namespace hubui::auc
