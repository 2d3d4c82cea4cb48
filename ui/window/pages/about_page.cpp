/*
 * Makes one empty label per paragraph while the page is built and sets the texts later, when
 * FillOnShow runs: on the first show, or sooner when paragraph_labels() asks for them. The button
 * hands its click to the callback given to the constructor.
 */
#include "ui/window/pages/about_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "hub/help/about_texts.h"
#include "ui/window/fill_on_show.h"
#include "ui/window/page_frame.h"

namespace hubui {

AboutPage::AboutPage(std::function<void()> about_qt_clicked, QWidget* parent)
    : about_qt_clicked_(std::move(about_qt_clicked)), root_(parent) {
    QWidget* page = root_.widget();
    QVBoxLayout* layout = make_page(page, QStringLiteral("About Corvane Hub"), QString());
    // The paragraphs are long: their texts wait until the page is first shown.
    const std::size_t count = hub::about_text().size();
    for (std::size_t i = 0; i < count; ++i) {
        QLabel* label = make_label(QString(), page);
        layout->addWidget(label);
        paragraph_labels_.push_back(label);
    }
    fill_ = new FillOnShow(page, root_.context(), [this] {
        const std::vector<std::string> paragraphs = hub::about_text();
        // The labels were counted at construction and the texts are fetched anew here, so both
        // sizes bound the loop: 6 paragraphs for 5 labels drop the sixth, 4 leave the fifth label
        // empty.
        for (std::size_t i = 0; i < paragraphs.size() && i < paragraph_labels_.size(); ++i)
            paragraph_labels_[i]->setText(QString::fromStdString(paragraphs[i]));
    });

    auto* row = new QHBoxLayout;
    about_qt_button_ = new QPushButton(QStringLiteral("About Qt"), page);
    about_qt_button_->setObjectName(QStringLiteral("quiet"));
    row->addWidget(about_qt_button_);
    row->addStretch(1);
    layout->addLayout(row);
    QObject::connect(about_qt_button_, &QPushButton::clicked, root_.context(), [this] {
        // Calling an empty std::function throws, so a page made without a callback ignores the
        // click.
        if (about_qt_clicked_) about_qt_clicked_();
    });

    layout->addStretch(1);
}

const std::vector<QLabel*>& AboutPage::paragraph_labels() const {
    fill_->run();
    return paragraph_labels_;
}

}  // namespace hubui
