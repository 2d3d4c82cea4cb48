/*
 * Builds the page once, with the lead and the scroll area left empty until refresh() fills both
 * from the Hub's latest scan. The button callbacks are moved into the click handlers, so the page
 * keeps no copy of them, and an empty one makes its button do nothing.
 */
#include "ui/window/pages/home_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/window/page_frame.h"
#include "ui/window/pages/game_cards.h"

namespace hubui {

HomePage::HomePage(hub::Hub& hub, Actions actions, QWidget* parent) : hub_(hub), page_(new QWidget(parent)) {
    layout_ = make_page(page_, QStringLiteral("Your game"), QString());
    lead_ = make_label(QString(), page_);
    lead_->setObjectName(QStringLiteral("pageLead"));
    layout_->addWidget(lead_);

    auto* row = new QHBoxLayout;
    auto* again = new QPushButton(QStringLiteral("Look again"), page_);
    again->setObjectName(QStringLiteral("homeAgain"));
    auto* choose = new QPushButton(QStringLiteral("Choose the World of Warcraft folder..."), page_);
    choose->setObjectName(QStringLiteral("quiet"));
    row->addWidget(again);
    row->addWidget(choose);
    row->addStretch();
    layout_->addLayout(row);
    QObject::connect(again, &QPushButton::clicked, page_, [f = std::move(actions.look_again)] {
        if (f) f();
    });
    QObject::connect(choose, &QPushButton::clicked, page_, [f = std::move(actions.choose_game_folder)] {
        if (f) f();
    });

    cards_ = new QScrollArea(page_);
    cards_->setAccessibleName(QStringLiteral("Game versions found"));
    cards_->setWidgetResizable(true);
    layout_->addWidget(cards_, 1);
}

void HomePage::add_card(QWidget* card) {
    if (card->parentWidget() != page_) card->setParent(page_);
    // Inserting at the scroll area's own index pushes it down one place, which keeps the cards in
    // the order added: with the area at index 3, the first card takes 3 and the second takes 4.
    layout_->insertWidget(layout_->indexOf(cards_), card);
}

void HomePage::refresh() {
    // Holding one scan for the whole refresh keeps the summary and the cards in agreement.
    const std::shared_ptr<const hub::GameScan> scan = hub_.scan();
    lead_->setText(QString::fromStdString(scan->summary));
    // The scroll area deletes the cards it held.
    cards_->setWidget(make_game_cards(*scan, cards_->viewport()));
}

}  // namespace hubui
