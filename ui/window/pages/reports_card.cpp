/*
 * Builds the card with empty words, so show_html() has to supply the first text.
 * add_sending_note() then extends that text in place, and the next show_html() drops the note.
 */
#include "ui/window/pages/reports_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"

namespace hubui {

ReportsCard::ReportsCard(std::function<void()> send, QWidget* parent) : frame_(new QFrame(parent)) {
    frame_->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    QLabel* title = make_label(QStringLiteral("Problem reports"), frame_);
    title->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(title);
    words_ = make_rich_label(QString(), frame_);
    words_->setObjectName(QStringLiteral("reportsWords"));
    layout->addWidget(words_);
    auto* row = new QHBoxLayout;
    send_ = new QPushButton(QStringLiteral("Send waiting reports now"), frame_);
    send_->setObjectName(QStringLiteral("quiet"));
    row->addWidget(send_);
    row->addStretch();
    layout->addLayout(row);
    // With the frame as context, the connection ends when the frame is destroyed, whoever deletes
    // it.
    QObject::connect(send_, &QPushButton::clicked, frame_, [f = std::move(send)] {
        if (f) f();
    });
}

ReportsCard::~ReportsCard() {
    // Deletes only a frame that still exists and that no parent has taken over; otherwise it would
    // be deleted twice or vanish from its page.
    if (frame_ != nullptr && frame_->parent() == nullptr) delete frame_.data();
}

void ReportsCard::show_html(const QString& html) { words_->setText(html); }

void ReportsCard::add_sending_note() {
    // Nothing checks for an earlier note, so repeated calls stack them.
    words_->setText(words_->text() + QStringLiteral("<br>") + color_span(theme::inkSoft, false) +
                    QStringLiteral("Sending...</span>"));
}

}  // namespace hubui
