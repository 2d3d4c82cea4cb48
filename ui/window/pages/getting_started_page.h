#pragma once

// The "Getting started" page: the steps that explain the game's first choices, the user's two
// answers (kept only on this computer), the note that can leave them for the in-game suite, and
// starting Corvane Hub's helper at login.

#include <QString>

#include <functional>
#include <vector>

#include "core/base/machine_roots.h"
#include "core/text/text_block.h"
#include "hub/hub.h"
#include "ui/window/pages/page_root.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace hubui {

class FillOnShow;

class GettingStartedPage {
public:
    struct Actions {
        // True while the window's first job runner is idle; when empty the page counts as idle.
        std::function<bool()> jobs_idle;
        std::function<void()> note_clicked;  // the window's note flow
    };

    // `roots` is where the start-at-login entry and the helper are looked for.
    GettingStartedPage(hub::Hub& hub, Actions actions, lw::MachineRoots roots = lw::machine_roots(),
                       QWidget* parent = nullptr);

    // The page; the window makes it in a scroll area of its own.
    QWidget* widget() const { return root_.widget(); }
    // Reads the Hub's Getting started view and shows it. It reads the scan the Hub shows on this
    // thread and the answers store only, so it may run while a job runs.
    void refresh();
    // Shows a view as refresh does.
    void show_view(const hub::GettingStartedView& view);
    // Reads the start-at-login state again; never registers or unregisters anything.
    void refresh_start_at_login();
    // The outcome of an answer: shown in the result label, then the page is refreshed.
    void show_answer_result(const lw::TextBlock& text);
    // The result label gets this rich text and is shown (the note flow's texts).
    void show_result_html(const QString& html);

    // The note targets as last shown, one per entry of the note-target choice.
    const std::vector<hub::NoteTarget>& note_targets() const { return note_targets_; }
    // The index of the chosen note target; -1 when there is none.
    int chosen_note_target() const;

    // The widgets, with their object names. "gettingStartedText", "answers", "noteTarget" and
    // "autostartStatus" are this page's own, for finding them; the style sheet keys none of them.
    QTextBrowser* browser() const;  // "gettingStartedText"; its text is set when first shown or asked for
    QComboBox* ruleset_choice() const { return ruleset_choice_; }             // "rulesetChoice"
    QComboBox* preset_choice() const { return preset_choice_; }               // "presetChoice"
    QLabel* answers_label() const { return answers_label_; }                  // "answers"
    QComboBox* note_target_choice() const { return note_target_choice_; }     // "noteTarget"
    QPushButton* note_button() const { return note_button_; }                 // "noteButton"
    QLabel* result_label() const { return result_label_; }                    // "result"
    QCheckBox* start_at_login_box() const { return start_at_login_box_; }     // "autostartBox"
    QLabel* start_at_login_status() const { return start_at_login_status_; }  // "autostartStatus"

private:
    void ruleset_chosen(int index);
    void preset_chosen(int index);
    void start_at_login_clicked(bool checked);
    bool jobs_idle() const { return !actions_.jobs_idle || actions_.jobs_idle(); }

    hub::Hub& hub_;
    Actions actions_;
    lw::MachineRoots roots_;
    std::vector<hub::NoteTarget> note_targets_;
    PageRoot root_;
    QTextBrowser* browser_ = nullptr;
    QComboBox* ruleset_choice_ = nullptr;
    QComboBox* preset_choice_ = nullptr;
    QLabel* answers_label_ = nullptr;
    QComboBox* note_target_choice_ = nullptr;
    QPushButton* note_button_ = nullptr;
    QLabel* result_label_ = nullptr;
    QCheckBox* start_at_login_box_ = nullptr;
    QLabel* start_at_login_status_ = nullptr;
    QString pending_html_;        // the steps as last shown by show_view
    FillOnShow* fill_ = nullptr;  // owned by the root's context
};

}  // namespace hubui
