#pragma once

// The "Problem reports" card of "Your game": what waits to be sent and why, the ticket news, and
// the button that sends the waiting reports now.

#include <QPointer>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace hubui {

class ReportsCard {
public:
    // send: the window's send_reports_now, with no done.
    explicit ReportsCard(std::function<void()> send, QWidget* parent = nullptr);
    // The frame goes with its parent once a page holds it; until then with this object.
    ~ReportsCard();
    ReportsCard(const ReportsCard&) = delete;
    ReportsCard& operator=(const ReportsCard&) = delete;

    QFrame* frame() const { return frame_.data(); }
    // The card's rich text (`reportsWords`).
    QLabel* words() const { return words_; }
    QPushButton* send_button() const { return send_; }

    void show_html(const QString& html);
    // The text as it stands, then a quiet "Sending..." below it.
    void add_sending_note();

private:
    QPointer<QFrame> frame_;
    QLabel* words_ = nullptr;
    QPushButton* send_ = nullptr;
};

}  // namespace hubui
