#pragma once

// The "Auction prices" card of "Your game": what the price passes keep for the game, and the
// button that gets prices now.

#include <QPointer>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace hubui {

class PricesCard {
public:
    // get_now: the window's get_prices_now, asked by the user, with no done.
    explicit PricesCard(std::function<void()> get_now, QWidget* parent = nullptr);
    // The frame goes with its parent once a page holds it; until then with this object.
    ~PricesCard();
    PricesCard(const PricesCard&) = delete;
    PricesCard& operator=(const PricesCard&) = delete;

    QFrame* frame() const { return frame_.data(); }
    // The card's rich text (`pricesWords`).
    QLabel* words() const { return words_; }
    QPushButton* get_button() const { return get_; }

    void show_html(const QString& html);
    // The text as it stands, then a quiet "Getting prices..." below it.
    void add_getting_note();

private:
    QPointer<QFrame> frame_;
    QLabel* words_ = nullptr;
    QPushButton* get_ = nullptr;
};

}  // namespace hubui
