#pragma once

// A one-line label that shows its text cut with an ellipsis at the right when the text does not
// fit, and then offers the whole text as its tool tip. Names, captions and status lines of the
// auction pages come from servers and saved files, so it shows plain text only.

#include <QLabel>
#include <QString>

namespace hubui::auc {

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ~ElidedLabel() override;

    // As wide as the whole text; the layout may give it less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void set_full_text(const QString& text);
    // The whole text; text() is what is shown.
    const QString& full_text() const { return full_text_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A restyle by object name may change the font, and with it what fits.
    void changeEvent(QEvent* event) override;

private:
    void elide_to_width();

    QString full_text_;
};

}  // namespace hubui::auc
