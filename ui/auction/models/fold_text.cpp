#include "ui/auction/models/fold_text.h"

namespace hubui::auc {

// Qt's own folding works one character at a time too, and skips the look-ups where nothing folds.
QString fold_text(QStringView text) { return text.toString().toCaseFolded(); }

}  // namespace hubui::auc
