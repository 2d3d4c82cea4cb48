/*
 * Shows a fixed example conversation above a question field and answers a question with a notice.
 * The example is turned into HTML by chat_log_html() and set through FillOnShow, on the first show
 * or when log() is called. The send button and Return both lead to send(), which changes the
 * notice and leaves the log as it is.
 */
#include "ui/window/pages/chat_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/theme/colors.h"
#include "ui/window/fill_on_show.h"
#include "ui/window/page_frame.h"

namespace hubui {

QString chat_log_html(const std::vector<hub::ChatLine>& lines) {
    QString html;
    for (const hub::ChatLine& line : lines) {
        // Escaped before any tag is added, so markup inside a line shows as plain characters.
        const QString text = QString::fromStdString(line.text).toHtmlEscaped();
        // Kind 0 is a note, tinted as a whole. Kind 1 is the user's line, and any other value
        // counts as an answer, so a new kind would appear under "Corvane" until it gets a case
        // here.
        switch (line.kind) {
            case 0:
                html += QStringLiteral("<p>") + color_span(theme::inkSoft, true) + text + QStringLiteral("</span></p>");
                break;
            case 1:
                // The span closes right after the name: "You" is small and soft, while the text
                // below it keeps the log's normal size and colour.
                html += QStringLiteral("<p align='right'>") + color_span(theme::inkSoft, true) +
                        QStringLiteral("You</span><br>") + text + QStringLiteral("</p>");
                break;
            default:
                html += QStringLiteral("<p>") + color_span(theme::accent, true) + QStringLiteral("Corvane</span><br>") +
                        text + QStringLiteral("</p>");
                break;
        }
    }
    return html;
}

ChatPanel::ChatPanel(QWidget* parent) : root_(parent) {
    QWidget* panel = root_.widget();
    panel->setObjectName(QStringLiteral("chat"));
    panel->setMinimumWidth(280);
    panel->setMaximumWidth(380);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 24, 16, 16);
    layout->setSpacing(8);

    QLabel* title = make_label(QString::fromStdString(hub::chat_title_text()), panel);
    title->setObjectName(QStringLiteral("chatTitle"));
    layout->addWidget(title);
    QLabel* badge = make_label(QString::fromStdString(hub::chat_badge_text()), panel);
    badge->setObjectName(QStringLiteral("chatSub"));
    layout->addWidget(badge);

    log_ = new QTextBrowser(panel);
    log_->setObjectName(QStringLiteral("chatLog"));
    log_->setAccessibleName(QStringLiteral("Chat"));
    // A click on a link must not make the browser load it in place of the conversation.
    log_->setOpenLinks(false);
    // Laid out once, at the width it is shown with, rather than at every move while the window
    // is built.
    fill_ = new FillOnShow(log_, root_.context(), [this] { log_->setHtml(chat_log_html(hub::chat_example_text())); });
    layout->addWidget(log_, 1);

    notice_ = make_label(QString(), panel);
    notice_->setObjectName(QStringLiteral("chatNotice"));
    layout->addWidget(notice_);

    auto* row = new QHBoxLayout;
    input_ = new QLineEdit(panel);
    input_->setObjectName(QStringLiteral("chatInput"));
    input_->setAccessibleName(QStringLiteral("Your question"));
    input_->setPlaceholderText(QString::fromStdString(hub::chat_placeholder_text()));
    row->addWidget(input_, 1);
    send_ = new QPushButton(QString::fromStdString(hub::chat_send_label()), panel);
    send_->setObjectName(QStringLiteral("chatSend"));
    row->addWidget(send_);
    layout->addLayout(row);

    // The panel is no QObject itself, so the root's context object stands in as receiver, and the
    // connections end when that object is destroyed.
    QObject::connect(send_, &QPushButton::clicked, root_.context(), [this] { send(); });
    QObject::connect(input_, &QLineEdit::returnPressed, root_.context(), [this] { send(); });
}

QTextBrowser* ChatPanel::log() const {
    // Filled first, so a caller that reads the log before the panel was ever shown still finds the
    // conversation.
    fill_->run();
    return log_;
}

void ChatPanel::send() {
    // The line goes to the Hub's chat call only so that a future chat has one place to change;
    // today the answer never depends on it.
    const hub::ChatReply reply = hub::chat_off_text(input_->text().toStdString());
    // The typed line stays in the field, and a second question sets the notice again instead of
    // adding to it.
    notice_->setText(QString::fromStdString(reply.message));
}

}  // namespace hubui
