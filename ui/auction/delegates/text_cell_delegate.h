#pragma once

// The plain text cells of a large auction table, drawn as every item view draws them, with the
// size each text asks for worked out once. A table whose columns fit their contents measures the
// rows in view and up to 40 more again at every change of its layout (a new snapshot, a sort, the
// tab shown, each resize), and measuring a cell lays its text out anew: when the Screener is
// first shown, some 2,400 measurements, a third of what the GUI thread spends on it.

#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

namespace hubui::auc {

class TextCellDelegate final : public QStyledItemDelegate {
public:
    // The view is the delegate's parent: the sizes are worked out again after its style or font
    // changed.
    explicit TextCellDelegate(QWidget* view);
    ~TextCellDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Everything the size of a plain text cell depends on.
    struct Key {
        QString text;
        QString font;
        int features;
        int state;
        int alignment;
        int position;
        const void* style;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.text, key.font, key.features, key.state, key.alignment, key.position, key.style);
    }

    mutable QHash<Key, QSize> sizes_;
};

}  // namespace hubui::auc
