#pragma once

// A text with each character case-folded on its own, as Qt compares texts without regard to case:
// one folded text contains another exactly when the two originals do so case-insensitively. A
// table folds its names once, so that a search over many rows compares folded texts directly
// instead of folding both sides again at every row.

#include <QString>
#include <QStringView>

namespace hubui::auc {

QString fold_text(QStringView text);

}  // namespace hubui::auc
