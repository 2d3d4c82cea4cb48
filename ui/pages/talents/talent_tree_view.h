#pragma once

// One talent tree of the plan being edited, drawn as a grid of cells with the arrows between
// them. The view knows no talent rules: it asks the build what each cell holds and whether it can
// take a rank, and hands clicks and hovering to its owner.

#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QWidget>

#include <functional>

#include "planners/talents/talent_build.h"
#include "ui/pages/talents/tree_geometry.h"

namespace hubui {

class TalentTreeView : public QWidget {
public:
    explicit TalentTreeView(QWidget* parent = nullptr);
    ~TalentTreeView() override;

    // The talent and whether the right button was used; may be empty.
    std::function<void(int talent, bool right_button)> click_callback;
    // The talent under the mouse, 0 when it left every cell; may be empty.
    std::function<void(int talent)> hover_callback;

    // Not owned: the owner hands a new build over before it drops the old one.
    void set_build(const hub::TalentBuild* build, int tree_index);
    const hub::TalentBuild* build() const { return build_; }
    int tree_index() const { return tree_index_; }
    int hovered_talent() const { return hovered_; }

    // 0 when there is no build, the tree index is not one of the class's trees, or no cell holds
    // the point (edges count as inside).
    int talent_at(const QPoint& point) const;
    TreeMetrics metrics() const;
    // The class's grid rows, at least 1; talent_default_rows without a build.
    int rows() const;
    // The tree of this view in the build's class, or null.
    const hub::TalentTree* tree() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The cell texts laid out once per cell size: shaping them anew on every paint took most of
    // the time a click needs to show.
    const QStaticText& cell_text(const QString& text, const QFont& font, bool name);
    // The same for a cell's rounded frame in one look: antialiased outlines cost as much again.
    const QPixmap& cell_frame(const QColor& border, qreal border_width, const QColor& fill);

    const hub::TalentBuild* build_ = nullptr;
    int tree_index_ = 0;
    int hovered_ = 0;
    QHash<QString, QStaticText> texts_;
    QHash<QString, QPixmap> frames_;
    int cached_cell_ = 0;
};

// The talent's cell in that view; empty when the view has no build, the class has no such talent,
// or the talent lies in another tree.
QRect talent_cell_rect(const TalentTreeView& view, int talent);

}  // namespace hubui
