#include "ui/auction/delegates/text_cell_delegate.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>

namespace hubui::auc {
namespace {

// A bound on what is kept: a house's money texts are many, the rows measured few at a time.
constexpr qsizetype sizes_kept = 4096;

}  // namespace

TextCellDelegate::TextCellDelegate(QWidget* view) : QStyledItemDelegate(view) {
    if (view != nullptr) view->installEventFilter(this);
}

TextCellDelegate::~TextCellDelegate() = default;

QSize TextCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant given = index.data(Qt::SizeHintRole);
    if (given.isValid()) return given.toSize();
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // What QStyledItemDelegate::sizeHint does, for the cells whose size only their text and font
    // decide; a cell with an icon, a check box or wrapped text is measured every time.
    const auto measure = [&] { return style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget); };
    constexpr auto others =
        QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    if ((cell.features & others) != 0) return measure();
    Key key{cell.text, cell.font.key(), static_cast<int>(cell.features), static_cast<int>(cell.state),
            static_cast<int>(cell.displayAlignment),
            // A style sheet can size the first, middle and last cells of a row apart.
            static_cast<int>(cell.viewItemPosition), style};
    const auto found = sizes_.constFind(key);
    if (found != sizes_.constEnd()) return *found;
    if (sizes_.size() >= sizes_kept) sizes_.clear();
    const QSize size = measure();
    sizes_.insert(std::move(key), size);
    return size;
}

bool TextCellDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The base class filters the events of its cell editors; the view's are only watched here.
    if (watched != parent()) return QStyledItemDelegate::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::StyleChange || type == QEvent::FontChange) sizes_.clear();
    return false;
}

}  // namespace hubui::auc
