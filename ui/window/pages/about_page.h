#pragma once

// The "About Corvane Hub" page: what the program does online and the notices of what it is built
// with, one label per paragraph, and the button that shows Qt's own notice.

#include <functional>
#include <vector>

#include "ui/window/pages/page_root.h"

class QLabel;
class QPushButton;

namespace hubui {

class FillOnShow;

class AboutPage {
public:
    // `about_qt_clicked` runs on "About Qt"; the window opens Qt's own about box over itself.
    explicit AboutPage(std::function<void()> about_qt_clicked, QWidget* parent = nullptr);

    QWidget* widget() const { return root_.widget(); }

    // One per paragraph, in order. The texts are set when the page is first shown, or here when
    // that has not happened yet.
    const std::vector<QLabel*>& paragraph_labels() const;
    QPushButton* about_qt_button() const { return about_qt_button_; }  // "quiet"

private:
    std::function<void()> about_qt_clicked_;
    PageRoot root_;
    std::vector<QLabel*> paragraph_labels_;
    QPushButton* about_qt_button_ = nullptr;
    FillOnShow* fill_ = nullptr;  // owned by the root's context
};

}  // namespace hubui
