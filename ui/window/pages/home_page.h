#pragma once

// "Your game": what the last scan found, one card per game version, and the buttons to look
// again or to point Corvane Hub at the game folder.

#include <QString>

#include <functional>

#include "hub/hub.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace hubui {

class HomePage {
public:
    struct Actions {
        std::function<void()> look_again;          // "Look again"
        std::function<void()> choose_game_folder;  // "Choose the World of Warcraft folder..."
    };

    HomePage(hub::Hub& hub, Actions actions, QWidget* parent = nullptr);
    QWidget* widget() const { return page_; }

    // Puts a card of another feature (problem reports, auction prices) above the game cards, after
    // those added before it.
    void add_card(QWidget* card);
    // The lead gets the scan's summary, and the game cards are built anew from the scan.
    void refresh();

    QLabel* lead() const { return lead_; }
    QScrollArea* game_cards() const { return cards_; }

private:
    hub::Hub& hub_;
    QWidget* page_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QLabel* lead_ = nullptr;
    QScrollArea* cards_ = nullptr;
};

}  // namespace hubui
