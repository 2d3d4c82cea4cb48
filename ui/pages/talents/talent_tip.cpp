// The talent page's hover card: what it says about the talent under the mouse, and where it goes.

#include "ui/pages/talents/talent_tip.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QStyle>

#include <algorithm>

#include "planners/talents/talent_texts.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/pages/talents/talent_tree_view.h"

namespace hubui {

// Prefers the right side, falls back to the left, then clamps. With a cell at left 300, width 40,
// a card 200 wide and a page 400 wide, the right side gives 348 and would end at 548, past 392, so
// x becomes 92.
QPoint tip_position(const QRect& cell, const QSize& card, const QSize& page) {
    int x = cell.left() + cell.width() + tip_margin;
    if (x + card.width() > page.width() - tip_margin) x = cell.left() - card.width() - tip_margin;
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires; a card wider than the page starts at the margin.
    x = std::clamp(x, tip_margin, std::max(tip_margin, page.width() - card.width() - tip_margin));
    const int y = std::clamp(cell.top(), tip_margin, std::max(tip_margin, page.height() - card.height() - tip_margin));
    return QPoint(x, y);
}

void TalentPage::show_tip(int talent) {
    const hub::Talent* found = build_ ? build_->talent_class->find_talent(talent) : nullptr;
    if (found == nullptr) {
        tip_->hide();
        tip_talent_ = 0;
        return;
    }
    tip_talent_ = talent;
    const hub::TalentTip tip = hub::talent_tip(*build_, talent);
    tip_name_->setText(QString::fromStdString(tip.name));
    tip_rank_->setText(QString::fromStdString(tip.rank));
    tip_needs_->setText(QString::fromStdString(tip.needs));
    tip_needs_->setVisible(!tip.needs.empty());
    const int code = build_->check_add(talent).code;
    // Gates and arrows are what the needs line speaks of: it warns while one of them stops a rank.
    tip_needs_->setProperty("unmet", code == 5 || code == 6);
    // A style sheet rule that selects on a property is matched again only when the widget is
    // repolished.
    tip_needs_->style()->unpolish(tip_needs_);
    tip_needs_->style()->polish(tip_needs_);
    tip_note_->setText(QString::fromStdString(tip.note));
    tip_note_->setVisible(!tip.note.empty());
    tip_hint_->setText(QString::fromStdString(tip.hint));
    place_tip(talent);
}

void TalentPage::place_tip(int talent) {
    QLayout* layout = tip_->layout();
    // Applies the new texts and visibility first, so the height below isn't measured from the
    // previous talent.
    layout->activate();
    const int height =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(tip_->width()) : layout->totalSizeHint().height();
    tip_->setFixedHeight(height);
    // The build must be set and know the talent; show_tip checks both before calling.
    const hub::Talent* found = build_->talent_class->find_talent(talent);
    const TalentTreeView* view = tree_view(found->tree);
    QRect cell = view != nullptr ? talent_cell_rect(*view, talent) : QRect();
    // The cell is in the view's coordinates, but the card is placed in the page's.
    if (view != nullptr && !cell.isEmpty()) cell.moveTopLeft(view->mapTo(this, cell.topLeft()));
    tip_->move(tip_position(cell, tip_->size(), size()));
    tip_->show();
    tip_->raise();
}

}  // namespace hubui
