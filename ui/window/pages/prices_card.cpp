/*
 * Builds a framed card with a title, rich text and a button, and changes only the text afterwards.
 * show_html() replaces that text, while add_getting_note() appends to whatever stands, so the note
 * lasts until the next show_html().
 */
#include "ui/window/pages/prices_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "prices/settings/price_credit.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"

namespace hubui {

PricesCard::PricesCard(std::function<void()> get_now, QWidget* parent) : frame_(new QFrame(parent)) {
    frame_->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    QLabel* title = make_label(QStringLiteral("Auction prices"), frame_);
    title->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(title);
    // Shown until the window's first look at the kept prices replaces it.
    const QString first =
        QStringLiteral("<b>Auction prices for WoW Forever: looking...</b><br>") +
        QString::fromUtf8(lw::price_credit_sentence.data(), static_cast<qsizetype>(lw::price_credit_sentence.size())) +
        QStringLiteral("<br>") +
        QString::fromUtf8(lw::price_disclaimer_sentence.data(),
                          static_cast<qsizetype>(lw::price_disclaimer_sentence.size()));
    words_ = make_rich_label(first, frame_);
    words_->setObjectName(QStringLiteral("pricesWords"));
    layout->addWidget(words_);
    auto* row = new QHBoxLayout;
    get_ = new QPushButton(QStringLiteral("Get prices now"), frame_);
    get_->setObjectName(QStringLiteral("quiet"));
    row->addWidget(get_);
    row->addStretch();
    layout->addLayout(row);
    // The handler owns the callback and captures nothing of the card object, and the connection
    // lasts as long as the frame. The button therefore still works if the frame, held by a page,
    // outlives this object.
    QObject::connect(get_, &QPushButton::clicked, frame_, [f = std::move(get_now)] {
        if (f) f();
    });
}

PricesCard::~PricesCard() {
    // The QPointer turns null once a parent has deleted the frame, which prevents a second delete.
    // A frame that has a parent is left for that parent to delete.
    if (frame_ != nullptr && frame_->parent() == nullptr) delete frame_.data();
}

void PricesCard::show_html(const QString& html) { words_->setText(html); }

void PricesCard::add_getting_note() {
    // A second call before show_html() adds a second note. The literal closes the span that
    // color_span opens.
    words_->setText(words_->text() + QStringLiteral("<br>") + color_span(theme::inkSoft, false) +
                    QStringLiteral("Getting prices...</span>"));
}

}  // namespace hubui
