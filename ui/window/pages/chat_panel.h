#pragma once

// The chat column beside the pages. Chat is not switched on: the log shows an example
// conversation written once, and every question gets the same notice that nothing was sent.

#include <QString>

#include <vector>

#include "hub/help/about_texts.h"
#include "ui/window/pages/page_root.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace hubui {

class FillOnShow;

// The example conversation as rich text: notes in soft ink, the user's lines to the right under
// "You", the answers under "Corvane" in the accent colour. Every text is escaped.
QString chat_log_html(const std::vector<hub::ChatLine>& lines);

class ChatPanel {
public:
    explicit ChatPanel(QWidget* parent = nullptr);

    // The panel, "chat", 280 to 380 pixels wide.
    QWidget* widget() const { return root_.widget(); }

    // The widgets, with their object names; "chatInput" and "chatSend" are the panel's own, for
    // finding them (the style sheet keys neither).
    QTextBrowser* log() const;                          // "chatLog", filled when first shown or asked for
    QLabel* notice() const { return notice_; }          // "chatNotice"
    QLineEdit* input() const { return input_; }         // "chatInput"
    QPushButton* send_button() const { return send_; }  // "chatSend"

private:
    // The send button and Return: the typed line goes nowhere; the notice says so.
    void send();

    PageRoot root_;
    QTextBrowser* log_ = nullptr;
    QLabel* notice_ = nullptr;
    QLineEdit* input_ = nullptr;
    QPushButton* send_ = nullptr;
    FillOnShow* fill_ = nullptr;  // owned by the root's context
};

}  // namespace hubui
