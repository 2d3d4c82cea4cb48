#include "ui/auction/proxies/market_proxy.h"

#include "ui/auction/models/fold_text.h"
#include "ui/auction/models/market_model.h"
#include "ui/auction/proxies/screener_presets.h"

namespace hubui::auc {

MarketProxy::MarketProxy(QObject* parent) : SortProxy(parent) {}

MarketProxy::~MarketProxy() = default;

void MarketProxy::set_text(const QString& text) {
    text_ = text.trimmed();
    folded_text_ = fold_text(text_);
    invalidateFilter();
}

void MarketProxy::set_category(const QString& category) {
    category_ = category;
    category_bytes_ = category.toStdString();
    invalidateFilter();
}

void MarketProxy::set_preset(int preset) {
    preset_ = preset;
    invalidateFilter();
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
