#include "ui/auction/proxies/market_proxy.h"

#include "ui/auction/models/market_model.h"
#include "ui/auction/proxies/row_signals.h"
#include "ui/auction/proxies/screener_presets.h"

namespace hubui::auc {

MarketProxy::MarketProxy(QObject* parent) : SortProxy(parent) {}

MarketProxy::~MarketProxy() = default;

void MarketProxy::refilter() {
    kept_stale_ = true;
    // A new filter lists the rows as new rows are listed, equal keys in the snapshot's order: a
    // sort leaves them in the order it found them (MarketModel::sort), so after a click on a
    // header the model sorts them again first.
    if (MarketModel* model = market_source()) model->sort_ties_by_snapshot();
    // The whole mapping made again (one filter pass and one layout change) rather than
    // invalidateFilter's removal of every run of rows that left: with scattered rows each run is a
    // signal and a rebuild of the whole mapping, seconds for a letter typed into a house of
    // 100,000 items.
    invalidate();
}

void MarketProxy::setSourceModel(QAbstractItemModel* model) {
    for (const QMetaObject::Connection& connection : source_connections_)
        disconnect(connection);
    source_connections_.clear();
    kept_stale_ = true;
    if (model != nullptr) {
        // Connected before the base class connects its own handlers, which filter again on some
        // of these: what was worked out for the old rows, or their old order, must be stale by
        // then.
        const auto stale = [this] { kept_stale_ = true; };
        source_connections_ = connect_row_changes(model, this, stale);
        source_connections_.push_back(connect(model, &QAbstractItemModel::dataChanged, this, stale));
    }
    SortProxy::setSourceModel(model);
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

bool MarketProxy::keeps(const lw::MarketRow& row, const MarketItemTexts& texts) const {
    if (!category_.isEmpty() && row.category != category_bytes_) return false;
    // Both sides folded alike: the same as a case-insensitive search in the item's text.
    if (!text_.isEmpty() && !texts.folded.contains(folded_text_)) return false;
    return screener_preset_keeps(preset_, row);
}

bool MarketProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
    // Asked for every row of every filter pass: what the filters say of a row is worked out for
    // all rows at once, and a row only looks its answer up.
    const MarketModel* model = market_source();
    if (source_parent.isValid() || model == nullptr) return false;
    if (kept_stale_ || kept_.size() != static_cast<std::size_t>(model->rowCount())) {
        kept_ = model->rows_kept(
            [this](const lw::MarketRow& row, const MarketItemTexts& texts) { return keeps(row, texts); });
        kept_stale_ = false;
    }
    const auto at = static_cast<std::size_t>(source_row);
    return at < kept_.size() && kept_[at] != 0;
}

}  // namespace hubui::auc
