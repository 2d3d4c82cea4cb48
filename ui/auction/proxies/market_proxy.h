#pragma once

// The filters of the market lists over a `MarketModel`: a search in the items' names, a category
// and one of the Screener's presets (screener_presets.h); it sorts as `SortProxy` does. Over any
// other model it shows no rows.

#include <QString>

#include <string>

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

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    void refilter();

    QString text_;
    QString category_;
    int preset_ = 0;
    // The same two as the rows hold them, made once per change rather than at every row.
    QString folded_text_;
    std::string category_bytes_;
};

}  // namespace hubui::auc
