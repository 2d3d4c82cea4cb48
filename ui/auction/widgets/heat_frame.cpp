/*
 * Raises a frame's size hints to a fixed least height, so layouts that respect them do not squash
 * it.
 */
#include "ui/auction/widgets/heat_frame.h"

#include <algorithm>

namespace hubui::auc {
namespace {

constexpr int heat_min_height = 86;

}  // namespace

HeatFrame::HeatFrame(QWidget* parent) : QFrame(parent) {}

HeatFrame::~HeatFrame() = default;

QSize HeatFrame::minimumSizeHint() const {
    QSize size = QFrame::minimumSizeHint();
    size.setHeight(std::max(size.height(), heat_min_height));
    return size;
}

// The preferred size never falls below the minimum, in width either.
QSize HeatFrame::sizeHint() const { return QFrame::sizeHint().expandedTo(minimumSizeHint()); }

}  // namespace hubui::auc
