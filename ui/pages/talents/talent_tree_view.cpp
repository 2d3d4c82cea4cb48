#include "ui/pages/talents/talent_tree_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <algorithm>

namespace hubui {

TalentTreeView::TalentTreeView(QWidget* parent) : QWidget(parent) {
    // Hovering shows the talent's card without a button held.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

TalentTreeView::~TalentTreeView() = default;

void TalentTreeView::set_build(const hub::TalentBuild* build, int tree_index) {
    build_ = build;
    tree_index_ = tree_index;
    hovered_ = 0;
    update();
}

const hub::TalentTree* TalentTreeView::tree() const {
    if (build_ == nullptr || build_->talent_class == nullptr) return nullptr;
    const std::vector<hub::TalentTree>& trees = build_->talent_class->trees;
    if (tree_index_ < 0 || tree_index_ >= static_cast<int>(trees.size())) return nullptr;
    return &trees[static_cast<std::size_t>(tree_index_)];
}

int TalentTreeView::rows() const {
    if (build_ == nullptr || build_->talent_class == nullptr) return talent_default_rows;
    return std::max(1, build_->talent_class->rows);
}

TreeMetrics TalentTreeView::metrics() const { return tree_metrics(width(), height(), rows()); }

int TalentTreeView::talent_at(const QPoint& point) const {
    const hub::TalentTree* shown = tree();
    if (shown == nullptr) return 0;
    const TreeMetrics m = metrics();
    for (const int id : shown->talents) {
        const hub::Talent* talent = build_->talent_class->find_talent(id);
        if (talent != nullptr && talent_cell_in(m, talent->row, talent->column).contains(point)) return id;
    }
    return 0;
}

QRect talent_cell_rect(const TalentTreeView& view, int talent) {
    const hub::TalentBuild* build = view.build();
    if (build == nullptr || build->talent_class == nullptr) return {};
    const hub::Talent* found = build->talent_class->find_talent(talent);
    if (found == nullptr || found->tree != view.tree_index()) return {};
    return talent_cell_in(view.metrics(), found->row, found->column);
}

QSize TalentTreeView::sizeHint() const { return QSize(272, rows() * 68); }

// Three trees and the narrow side panel must fit the page of the window's smallest size (763 px
// beside the navigation); at 136 px the cells are 26 px, as legible as at 152.
QSize TalentTreeView::minimumSizeHint() const { return QSize(talent_view_min_width, rows() * 38); }

void TalentTreeView::mousePressEvent(QMouseEvent* event) {
    const int talent = talent_at(event->position().toPoint());
    const Qt::MouseButton button = event->button();
    if (talent != 0 && click_callback && (button == Qt::LeftButton || button == Qt::RightButton))
        click_callback(talent, button == Qt::RightButton);
    event->accept();
}

void TalentTreeView::mouseMoveEvent(QMouseEvent* event) {
    const int talent = talent_at(event->position().toPoint());
    if (talent == hovered_) return;
    hovered_ = talent;
    update();
    if (hover_callback) hover_callback(talent);
}

void TalentTreeView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hovered_ == 0) return;
    hovered_ = 0;
    update();
    if (hover_callback) hover_callback(0);
}

// A right click takes a rank back; no menu may open over the trees, here or in a parent.
void TalentTreeView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace hubui
