/*
 * Shows the Hub's guide, takes the user's ruleset and preset, and switches the start at login on
 * or off. A pick goes to the Hub to be saved, its result is shown, and refresh() then reads the
 * whole view back, so the boxes follow what the Hub kept rather than what was clicked. show_view()
 * is the one place that puts a view on the page. The login box works apart from this and is set
 * from the state that the system reports.
 */
#include "ui/window/pages/getting_started_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <utility>

#include "core/base/login_start.h"
#include "ui/window/choice_box.h"
#include "ui/window/fill_on_show.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/getting_started_html.h"

namespace hubui {
namespace {

// Positions in the two choice boxes, which are also the numbers handed to the Hub and read back
// from it. Reordering the items would change the meaning of kept answers. Hardcore is the last
// ruleset today, hence 4 twice: one names the item to disable, the other bounds the range.
constexpr int ruleset_hardcore_index = 4;
constexpr int ruleset_last = 4;
constexpr int preset_last = 2;

// A card as the pages draw them: a framed box with its title on top.
QVBoxLayout* add_card(QVBoxLayout* page_layout, QWidget* page, const QString& title) {
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(8);
    QLabel* title_label = make_label(title, card);
    title_label->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(title_label);
    page_layout->addWidget(card);
    // The caller gets the layout to add to, and reaches the card itself through parentWidget().
    return layout;
}

}  // namespace

GettingStartedPage::GettingStartedPage(hub::Hub& hub, Actions actions, lw::MachineRoots roots, QWidget* parent)
    : hub_(hub), actions_(std::move(actions)), roots_(std::move(roots)), root_(parent) {
    QWidget* page = root_.widget();
    QVBoxLayout* layout = make_page(
        page, QStringLiteral("Getting started"),
        QStringLiteral("Read about the choices World of Warcraft asks you to make, then tell Corvane Hub what you "
                       "picked. Your answers stay on this computer. Nothing is written to the game unless you press "
                       "the note button and say yes."));

    browser_ = new QTextBrowser(page);
    browser_->setObjectName(QStringLiteral("gettingStartedText"));
    browser_->setAccessibleName(QStringLiteral("Getting started"));
    browser_->setOpenLinks(false);
    layout->addWidget(browser_, 1);
    // The steps are long: they are laid out when the page is first shown, at the width it has then.
    fill_ = new FillOnShow(browser_, root_.context(), [this] { browser_->setHtml(pending_html_); });

    QVBoxLayout* answers = add_card(layout, page, QStringLiteral("Your answers"));
    // The layout was set on the card, so its parent widget is the card, which then becomes the
    // parent of the controls below.
    QWidget* answers_card = answers->parentWidget();
    auto* choices = new QHBoxLayout;
    QLabel* ruleset_label = make_label(QStringLiteral("Ruleset"), answers_card);
    choices->addWidget(ruleset_label);
    ruleset_choice_ = new ChoiceBox(answers_card);
    ruleset_choice_->setObjectName(QStringLiteral("rulesetChoice"));
    ruleset_choice_->setAccessibleName(QStringLiteral("Ruleset"));
    ruleset_label->setBuddy(ruleset_choice_);
    ruleset_choice_->addItems({QStringLiteral("Not decided yet"), QStringLiteral("Normal"), QStringLiteral("PvP"),
                               QStringLiteral("RP"), QStringLiteral("Hardcore (not available yet)")});
    // Disabled in the model, so it cannot be picked, yet a kept Hardcore answer still shows.
    if (auto* model = qobject_cast<QStandardItemModel*>(ruleset_choice_->model()))
        model->item(ruleset_hardcore_index)->setEnabled(false);
    choices->addWidget(ruleset_choice_);
    choices->addSpacing(16);
    QLabel* preset_label = make_label(QStringLiteral("Preset"), answers_card);
    choices->addWidget(preset_label);
    preset_choice_ = new ChoiceBox(answers_card);
    preset_choice_->setObjectName(QStringLiteral("presetChoice"));
    preset_choice_->setAccessibleName(QStringLiteral("Preset"));
    preset_label->setBuddy(preset_choice_);
    preset_choice_->addItems(
        {QStringLiteral("Not decided yet"), QStringLiteral("Classic"), QStringLiteral("Enhanced")});
    choices->addWidget(preset_choice_);
    choices->addStretch(1);
    answers->addLayout(choices);

    answers_label_ = make_rich_label(QString(), answers_card);
    answers_label_->setObjectName(QStringLiteral("answers"));
    answers->addWidget(answers_label_);

    auto* note_row = new QHBoxLayout;
    note_target_choice_ = new ChoiceBox(answers_card);
    note_target_choice_->setObjectName(QStringLiteral("noteTarget"));
    note_target_choice_->setAccessibleName(QStringLiteral("Account for the note"));
    // Hidden until show_view() finds at least two accounts to choose from.
    note_target_choice_->setVisible(false);
    note_row->addWidget(note_target_choice_);
    note_button_ = new QPushButton(QStringLiteral("Leave a note for Corvane Zovor..."), answers_card);
    note_button_->setObjectName(QStringLiteral("noteButton"));
    // Disabled until a view has shown that there is a note to leave and a place for it.
    note_button_->setEnabled(false);
    note_row->addWidget(note_button_);
    note_row->addStretch(1);
    answers->addLayout(note_row);

    result_label_ = make_rich_label(QString(), page);
    result_label_->setObjectName(QStringLiteral("result"));
    result_label_->setVisible(false);
    layout->addWidget(result_label_);

    QVBoxLayout* play = add_card(layout, page, QStringLiteral("While you play"));
    QWidget* play_card = play->parentWidget();
    start_at_login_box_ = new QCheckBox(QStringLiteral("Start Corvane Hub when I log in"), play_card);
    start_at_login_box_->setObjectName(QStringLiteral("autostartBox"));
    play->addWidget(start_at_login_box_);
    play->addWidget(make_label(
        // The desktop's tray is where the helper shows Corvane Hub here; there is no menu bar icon.
        QStringLiteral("A small helper waits for World of Warcraft. When you start the game, Corvane Hub opens in the "
                       "tray (your desktop's notification area), keeps your sessions, reports and prices up to date, "
                       "and closes a minute after you quit the game. Nothing else runs while the game is closed."),
        play_card));
    start_at_login_status_ = make_rich_label(QString(), play_card);
    start_at_login_status_->setObjectName(QStringLiteral("autostartStatus"));
    play->addWidget(start_at_login_status_);

    QObject* context = root_.context();
    // activated comes from the user's picks and not from setCurrentIndex(), so show_view() can set
    // the boxes without saving the answer again. With currentIndexChanged, a save would refresh
    // the page and the refresh could save once more.
    QObject::connect(ruleset_choice_, &QComboBox::activated, context, [this](int index) { ruleset_chosen(index); });
    QObject::connect(preset_choice_, &QComboBox::activated, context, [this](int index) { preset_chosen(index); });
    QObject::connect(note_button_, &QPushButton::clicked, context, [this] {
        if (actions_.note_clicked) actions_.note_clicked();
    });
    // clicked, unlike toggled, is not sent by setChecked(), so showing the current state does not
    // register or unregister anything.
    QObject::connect(start_at_login_box_, &QCheckBox::clicked, context,
                     [this](bool checked) { start_at_login_clicked(checked); });
}

QTextBrowser* GettingStartedPage::browser() const {
    // A caller gets the browser with its text in it, even before the page was first shown.
    fill_->run();
    return browser_;
}

void GettingStartedPage::refresh() { show_view(hub_.getting_started()); }

// Can be called at any time and as often as needed; controls and texts are set anew from the view,
// apart from the result label, which keeps the last message.
void GettingStartedPage::show_view(const hub::GettingStartedView& view) {
    pending_html_ = getting_started_html(view.steps);
    // Before the first fill the HTML just waits in pending_html_: three refreshes of an unseen
    // page cost one layout, with the newest text. After that the fill does not come again, so the
    // browser is set here.
    if (fill_->done()) browser_->setHtml(pending_html_);

    // A number outside the list, such as 7, leaves the box where it is; setCurrentIndex() would
    // otherwise leave it with nothing chosen.
    if (view.state.ruleset >= 0 && view.state.ruleset <= ruleset_last)
        ruleset_choice_->setCurrentIndex(view.state.ruleset);
    if (view.state.preset >= 0 && view.state.preset <= preset_last) preset_choice_->setCurrentIndex(view.state.preset);
    // Kept answers that could not be read cannot be changed from here either.
    ruleset_choice_->setEnabled(view.readable);
    preset_choice_->setEnabled(view.readable);

    answers_label_->setText(result_html(view.answers));

    // Every answer refreshes the page: the target the user picked stays picked while the targets
    // are the same.
    const int kept_choice = view.note_targets == note_targets_ ? note_target_choice_->currentIndex() : 0;
    // Replaced after the comparison above, which needs the old list, and before the box is
    // cleared. With the third of three accounts picked, an equal list brings index 2 back, while a
    // changed list starts at 0, since the same index could now mean another account.
    note_targets_ = view.note_targets;
    note_target_choice_->clear();
    for (const hub::NoteTarget& target : note_targets_)
        note_target_choice_->addItem(QString::fromStdString(target.label));
    // 0 needs no restoring, because filling an empty box already selects its first item.
    if (kept_choice > 0 && kept_choice < note_target_choice_->count())
        note_target_choice_->setCurrentIndex(kept_choice);
    // A single target leaves nothing to choose; the hidden box still holds it at index 0 for
    // chosen_note_target().
    note_target_choice_->setVisible(note_targets_.size() >= 2);

    // A note needs readable answers, a text to write and an account to receive it; if one is
    // absent, the button stays off.
    note_button_->setEnabled(view.readable && !view.note_text.empty() && !note_targets_.empty());
}

void GettingStartedPage::refresh_start_at_login() {
    // 2 (waiting for the user's approval) belongs to another platform; it counts as on.
    const int state = lw::login_start_status(roots_);
    {
        // The box is being matched to the system's state, not operated by the user, so its signals
        // are held back until the end of this block.
        const QSignalBlocker blocker(start_at_login_box_);
        start_at_login_box_->setChecked(state == 1 || state == 2);
        // In states 3 and 4 the box is cleared and cannot be clicked; the status text below gives
        // the reason.
        start_at_login_box_->setEnabled(state != 3 && state != 4);
    }
    start_at_login_status_->setText(QString::fromUtf8(lw::login_start_status_text(state)).toHtmlEscaped());
}

// For a save that has already happened: the refresh reads the answers back and leaves the message
// just shown in place.
void GettingStartedPage::show_answer_result(const lw::TextBlock& text) {
    show_result_html(result_html(text));
    refresh();
}

// The HTML is shown as given, so the caller must have escaped it, as result_html() does.
void GettingStartedPage::show_result_html(const QString& html) {
    result_label_->setText(html);
    result_label_->setVisible(true);
}

// An index into the targets of the last view, or -1 when there are none; check it before use. It
// may point to another account after the next refresh.
int GettingStartedPage::chosen_note_target() const { return note_target_choice_->currentIndex(); }

void GettingStartedPage::ruleset_chosen(int index) {
    // The index is also the value saved: picking "PvP" sends 2, and "Not decided yet" sends 0,
    // which takes an earlier answer back.
    if (index < 0 || index > ruleset_last) return;
    // While a job runs nothing is saved; the choice goes back to the kept answer, so it never
    // shows an answer that was not kept.
    if (!jobs_idle()) {
        refresh();
        return;
    }
    show_answer_result(hub_.save_ruleset(index));
}

void GettingStartedPage::preset_chosen(int index) {
    if (index < 0 || index > preset_last) return;
    // The same rule as for the ruleset: the box has already moved to the new pick, so it must be
    // set back when nothing is saved.
    if (!jobs_idle()) {
        refresh();
        return;
    }
    show_answer_result(hub_.save_preset(index));
}

void GettingStartedPage::start_at_login_clicked(bool checked) {
    // Zeroed, so that a call which writes no message leaves an empty string for the test below.
    char message[512] = {};
    const int result = checked ? lw::login_start_register(roots_, message, sizeof message)
                               : lw::login_start_unregister(roots_, message, sizeof message);
    // The click has already flipped the box, so it is set from the real state whether the call
    // worked or not. This must come before the message: it writes the status label too and would
    // wipe out the error text.
    refresh_start_at_login();
    // A failure without a message keeps the ordinary status text, which still tells the true
    // state.
    if (result != 0 && message[0] != '\0') start_at_login_status_->setText(QString::fromUtf8(message).toHtmlEscaped());
}

}  // namespace hubui
