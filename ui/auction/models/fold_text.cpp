#include "ui/auction/models/fold_text.h"

#include <QChar>

namespace hubui::auc {

QString fold_text(QStringView text) {
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            out += QChar::fromUcs4(QChar::toCaseFolded(QChar::surrogateToUcs4(ch, text[i + 1])));
            ++i;
        } else {
            out += QChar::fromUcs4(QChar::toCaseFolded(char32_t{ch.unicode()}));
        }
    }
    return out;
}

}  // namespace hubui::auc
