/*
 * Asks once whether the install count may be sent and passes the answer to a callback. The
 * constructor builds the dialog with the box ticked, and continue_clicked reads it, reports it and
 * closes. One flag, set by that click, guards every way out: until then, close events and
 * rejections are swallowed. The owner should set the callback before the dialog is shown, or the
 * answer reaches nobody.
 */
#include "ui/settings/install_ping_notice.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/install_count/install_ping.h"
#include "ui/settings/install_count_texts.h"

namespace hubui {
namespace {

// Plain text, wrapped; the notice's words are not for copying.
QLabel* notice_label(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

}  // namespace

InstallPingNotice::InstallPingNotice(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("installPingNotice"));
    setWindowTitle(QStringLiteral("Help us count installs"));
    // A title bar without a close button: the answer is given with "Continue".
    setWindowFlags((windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)) |
                   Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);
    layout->addWidget(notice_label(QStringLiteral("Help us count installs"), QStringLiteral("cardTitle"), this));
    QLabel* body = notice_label(install_count_body_text(lw::install_count_sent_by_this_build()),
                                QStringLiteral("installPingBody"), this);
    // A wrapped label can shrink to a narrow, tall column; this keeps the lines readable.
    body->setMinimumWidth(440);
    layout->addWidget(body);
    box_ = new QCheckBox(QStringLiteral("Send anonymous install count"), this);
    box_->setObjectName(QStringLiteral("installPingBox"));
    box_->setChecked(true);
    layout->addWidget(box_);
    auto* row = new QHBoxLayout;
    continue_ = new QPushButton(QStringLiteral("Continue"), this);
    continue_->setObjectName(QStringLiteral("installPingContinue"));
    // Enter gives the answer as well.
    continue_->setDefault(true);
    row->addWidget(continue_);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(notice_label(QStringLiteral("You can change this anytime in Settings > Privacy."),
                                   QStringLiteral("pageLead"), this));

    connect(continue_, &QPushButton::clicked, this, &InstallPingNotice::continue_clicked);
}

InstallPingNotice::~InstallPingNotice() = default;

void InstallPingNotice::continue_clicked() {
    // A double click answers once.
    if (answered_already_) return;
    // Set before the callback, so a second click arriving while it runs is dropped, and so the
    // dialog may close from here on.
    answered_already_ = true;
    const bool yes = box_->isChecked();
    // The owner hears the answer before the dialog finishes as accepted.
    if (answered_) answered_(yes);
    accept();
}

void InstallPingNotice::closeEvent(QCloseEvent* event) {
    if (!answered_already_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void InstallPingNotice::reject() {
    // QDialog routes Escape here, so ignoring the call keeps the notice open.
    if (answered_already_) QDialog::reject();
}

}  // namespace hubui
