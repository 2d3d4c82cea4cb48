#pragma once

// The filters of the market lists over a `MarketModel`: a search in the items' names, a category
// and one of the Screener's presets (screener_presets.h); it sorts as `SortProxy` does. Over any
// other model it shows no rows.

#include <QMetaObject>
#include <QString>

#include <string>
#include <vector>

#include "auction/market/market_records.h"
#include "ui/auction/models/market_cells.h"
#include "ui/auction/proxies/sort_proxy.h"

namespace hubui::auc {

class MarketProxy : public SortProxy {
public:
    explicit MarketProxy(QObject* parent);
    ~MarketProxy() override;

    // Each setter filters again, even with the value it already has.
    // Kept trimmed; found anywhere in the item's name without regard to case. Empty finds all.
    void set_text(const QString& text);
    // A category's exact name; empty keeps every category.
    void set_category(const QString& category);
    void set_preset(int preset);

    const QString& text() const { return text_; }
    const QString& category() const { return category_; }
    int preset() const { return preset_; }

    void setSourceModel(QAbstractItemModel* model) override;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    void refilter();
    bool keeps(const lw::MarketRow& row, const MarketItemTexts& texts) const;

    QString text_;
    QString category_;
    int preset_ = 0;
    // The same two as the rows hold them, made once per change rather than at every row.
    QString folded_text_;
    std::string category_bytes_;
    // Whether each row of the source passes, worked out for all rows at the first row a filter
    // pass asks for, and again once the filters, the rows or their order changed.
    mutable std::vector<char> kept_;
    mutable bool kept_stale_ = true;
    std::vector<QMetaObject::Connection> source_connections_;
};

}  // namespace hubui::auc
