#pragma once

// A proxy over Qt's Fusion style that draws the combo box, its label and the check-box indicator
// in the theme's colours itself: a style sheet could only draw those from picture files. It also
// keeps the Tab key moving between controls (see polish), which every widget of the program passes
// through once, whoever made it.

#include <QProxyStyle>
#include <QStyleOptionComboBox>

namespace hubui::theme {

class HubStyle : public QProxyStyle {
public:
    HubStyle();
    ~HubStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub_control,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents_size,
                           const QWidget* widget = nullptr) const override;
    // Tab leaves every table, tree and list (the arrows move inside them), and a scroll area that
    // only frames a page or a pane is no Tab stop: it shows no focus and answers neither Space nor
    // Enter. Tabbing onto a control inside still scrolls it into view.
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

// The label option a combo box is drawn with: its current text elided in the middle to what the
// edit field (asked of style) leaves beside the icon.
QStyleOptionComboBox combo_label_option(const QStyleOptionComboBox& option, const QStyle* style, const QWidget* widget);

}  // namespace hubui::theme
