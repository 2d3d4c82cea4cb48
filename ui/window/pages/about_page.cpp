#include "ui/window/pages/about_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "hub/help/about_texts.h"
#include "ui/window/page_frame.h"

namespace hubui {

AboutPage::AboutPage(std::function<void()> about_qt_clicked) : about_qt_clicked_(std::move(about_qt_clicked)) {
    QWidget* page = root_.widget();
    QVBoxLayout* layout = make_page(page, QStringLiteral("About Corvane Hub"), QString());
    for (const std::string& paragraph : hub::about_text()) {
        QLabel* label = make_label(QString::fromStdString(paragraph), page);
        layout->addWidget(label);
        paragraph_labels_.push_back(label);
    }

    auto* row = new QHBoxLayout;
    about_qt_button_ = new QPushButton(QStringLiteral("About Qt"), page);
    about_qt_button_->setObjectName(QStringLiteral("quiet"));
    row->addWidget(about_qt_button_);
    row->addStretch(1);
    layout->addLayout(row);
    QObject::connect(about_qt_button_, &QPushButton::clicked, root_.context(), [this] {
        if (about_qt_clicked_) about_qt_clicked_();
    });

    layout->addStretch(1);
}

}  // namespace hubui
