#include "ui/window/pages/value_tree.h"

#include <QEvent>
#include <QHeaderView>
#include <QList>
#include <QMetaObject>
#include <QStyleOptionViewItem>

#include <algorithm>

#include "ui/window/page_frame.h"
#include "ui/window/window_helpers.h"

namespace hubui {

ValueTree::ValueTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    setAccessibleName(QStringLiteral("What the game saved"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    // Tables nest deeply, a character's entries five levels down: a small step leaves their names
    // room in the smallest window.
    setIndentation(10);
    header()->setMinimumSectionSize(least_column_width);
    // The Value column fills what the names leave; stretching it as the last section kept a width
    // it once had when the tree narrowed, past the tree's right edge.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    setColumnWidth(0, name_column_width);
    connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 0 && !fitting_) sized_by_user_ = true;
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this] { fit_soon(); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this] { fit_soon(); });
}

void ValueTree::show_tables(const std::vector<hub::SavedTableTree>& tables) {
    // Built apart from the tree and handed over in one insertion: a file's 20,000 entries added to
    // the shown tree one by one were announced to the view one by one.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(tables.size()));
    for (const hub::SavedTableTree& table : tables) {
        auto* item =
            new QTreeWidgetItem({QString::fromStdString(table.name), QString::fromStdString(table.root.value_text)});
        for (const hub::SavedValueNode& child : table.root.children)
            fill_value_tree(item, child);
        items.push_back(item);
    }
    clear();
    addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        item->setExpanded(true);
    fit_soon();
}

bool ValueTree::text_is_cut(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return item_text_is_cut(this, index, option, false);
}

QString ValueTree::tool_tip(const QModelIndex& index) const {
    if (!text_is_cut(index)) return {};
    return whole_text_tip(index.data(Qt::DisplayRole).toString());
}

int ValueTree::names_width() const {
    // The tree's own answer counts the indentation, and looks at a bounded number of rows; an empty
    // tree still shows its header.
    return std::max(sizeHintForColumn(0), header()->sectionSizeHint(0));
}

int ValueTree::values_width() const { return std::max(sizeHintForColumn(1), header()->sectionSizeHint(1)); }

int ValueTree::fitted_name_width(int room, int names, int values) {
    const int value_room = std::max(least_column_width, std::min({room / 2, readable_value_width, values}));
    const int most = std::max(least_column_width, room - value_room);
    return std::clamp(names, least_column_width, most);
}

void ValueTree::resizeEvent(QResizeEvent* event) {
    // The viewport's size: the tree's own less its frame and shown scroll bars.
    QTreeWidget::resizeEvent(event);
    fit_soon();
}

bool ValueTree::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
    return answer_item_tool_tip(this, event, [this](const QModelIndex& index) { return tool_tip(index); });
}

void ValueTree::fit_soon() {
    if (fit_pending_ || sized_by_user_) return;
    fit_pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            fit_pending_ = false;
            fit_columns();
        },
        Qt::QueuedConnection);
}

void ValueTree::fit_columns() {
    // A tree not shown has no room yet: it keeps the width it was built with.
    if (sized_by_user_ || !isVisible()) return;
    const int width = fitted_name_width(viewport()->width(), names_width(), values_width());
    if (columnWidth(0) == width) return;
    fitting_ = true;
    setColumnWidth(0, width);
    fitting_ = false;
}

}  // namespace hubui
