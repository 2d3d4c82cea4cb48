/*
 * Runs the stored callback once QSplitter has handled the resize, so the callback finds the panes
 * already laid out.
 */
#include "ui/auction/widgets/resize_splitter.h"

namespace hubui::auc {

ResizeSplitter::ResizeSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

ResizeSplitter::~ResizeSplitter() = default;

void ResizeSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (on_resize_) on_resize_();
}

}  // namespace hubui::auc
