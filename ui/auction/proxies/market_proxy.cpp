#include "ui/auction/proxies/market_proxy.h"

#include "ui/auction/models/market_model.h"
#include "ui/auction/proxies/screener_presets.h"

namespace hubui::auc {

MarketProxy::MarketProxy(QObject* parent) : SortProxy(parent) {}

MarketProxy::~MarketProxy() = default;

void MarketProxy::refilter() {
    // The whole mapping made again (one filter pass, one sort on the kept ranks, one layout change)
    // rather than invalidateFilter's removal of every run of rows that left: with scattered rows
    // each run is a signal and a rebuild of the whole mapping, seconds for a letter typed into a
    // house of 100,000 items.
    defer_idle_ranking();
    invalidate();
}

void MarketProxy::set_text(const QString& text) {
    text_ = text.trimmed();
    folded_text_ = text_.toCaseFolded();
    refilter();
}

void MarketProxy::set_category(const QString& category) {
    category_ = category;
    category_bytes_ = category.toStdString();
    refilter();
}

void MarketProxy::set_preset(int preset) {
    preset_ = preset;
    refilter();
}

bool MarketProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
    if (source_parent.isValid()) return false;
    const auto* model = dynamic_cast<const MarketModel*>(sourceModel());
    if (model == nullptr) return false;
    const lw::MarketRow* row = model->row_at(source_row);
    if (row == nullptr) return false;
    if (!category_.isEmpty() && row->category != category_bytes_) return false;
    // Both sides folded alike: the same as a case-insensitive search in the item's text.
    if (!text_.isEmpty() && !model->folded_item_text(source_row).contains(folded_text_)) return false;
    return screener_preset_keeps(preset_, *row);
}

}  // namespace hubui::auc
