#pragma once

// One cell of the category heat map: a frame at least 86 pixels high, whatever its labels need.

#include <QFrame>

namespace hubui::auc {

class HeatFrame : public QFrame {
    Q_OBJECT

public:
    explicit HeatFrame(QWidget* parent = nullptr);
    ~HeatFrame() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace hubui::auc
