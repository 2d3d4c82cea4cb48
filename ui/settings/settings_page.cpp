/*
 * Shows the install-count switch with its explanation and a status line. The page decides nothing
 * itself: a click goes out through the switched_ callback, and the owner puts the resulting state
 * back with set_install_count_state.
 */
#include "ui/settings/settings_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "reports/install_count/install_ping.h"
#include "ui/settings/install_count_texts.h"
#include "ui/window/page_frame.h"

namespace hubui {

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = make_page(
        this, QStringLiteral("Settings"),
        QStringLiteral("Choices about what Corvane Hub does. They are kept on this computer, in Corvane Hub's own "
                       "folder."));

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("card"));
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setContentsMargins(18, 14, 18, 14);
    card_layout->setSpacing(8);
    QLabel* title = make_label(QStringLiteral("Privacy"), card);
    title->setObjectName(QStringLiteral("cardTitle"));
    card_layout->addWidget(title);
    switch_ = new QCheckBox(QStringLiteral("Send anonymous install count"), card);
    switch_->setObjectName(QStringLiteral("installCountSwitch"));
    // A starting value only, until the owner supplies the stored state.
    switch_->setChecked(true);
    card_layout->addWidget(switch_);
    card_layout->addWidget(make_label(install_count_body_text(lw::install_count_sent_by_this_build()), card));
    status_ = make_label(QString(), card);
    status_->setObjectName(QStringLiteral("pageLead"));
    status_->hide();
    card_layout->addWidget(status_);
    layout->addWidget(card);
    layout->addStretch(1);

    // Uses clicked rather than toggled, because setChecked doesn't emit clicked, so only a user's
    // action is reported.
    connect(switch_, &QCheckBox::clicked, this, &SettingsPage::switch_toggled);
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::switch_toggled() {
    // The box has already changed when clicked arrives, so this is the new choice.
    if (switched_) switched_(switch_->isChecked());
}

void SettingsPage::set_install_count_state(bool checked, bool enabled, const QString& text) {
    {
        // Keeps the switch silent while the owner's state is applied; signals resume at the end of
        // this block.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(checked);
        switch_->setEnabled(enabled);
    }
    status_->setText(text);
    // An empty text hides the line, so it leaves no gap in the card.
    status_->setVisible(!text.isEmpty());
}

}  // namespace hubui
