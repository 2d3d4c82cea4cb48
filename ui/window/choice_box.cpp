/*
 * A combo box that prefers the width of its contents but reports a much smaller minimum, and keeps
 * tool tips in step with its entries and its current text.
 */
#include "ui/window/choice_box.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>

#include "ui/window/page_frame.h"

namespace hubui {

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { setToolTip(whole_text_tip(text)); });
    // Covers entries however they are added, one at a time or as a list.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            setItemData(row, whole_text_tip(itemText(row)), Qt::ToolTipRole);
    });
}

QSize ChoiceBox::minimumSizeHint() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // At an average character width of 7 pixels this is 12 * 7 = 84, before the style adds frame
    // and arrow.
    const QSize least(fontMetrics().averageCharWidth() * least_characters, fontMetrics().height());
    const QSize size = style()->sizeFromContents(QStyle::CT_ComboBox, &option, least, this);
    return {size.width(), QComboBox::minimumSizeHint().height()};
}

}  // namespace hubui
