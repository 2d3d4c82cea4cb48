#pragma once

// The head role stands in for Spectral SC with plain Spectral drawn in small capitals. Style
// sheets cannot ask for small capitals (Qt's style sheets have no font-variant), so this filter,
// installed on the application, gives every widget whose font is the head family small capitals,
// and takes them away again when a later style sheet rule gives that widget another family.

#include <QObject>

class QEvent;

namespace hubui::theme {

class HeadCapitals : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hubui::theme
