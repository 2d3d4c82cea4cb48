#pragma once

// "Backups": "Back up now" for one game version, and the journal of what Corvane Hub has done,
// newest first.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "hub/hub.h"
#include "ui/window/pages/journal_table.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace hubui {

// One entry of the game-version choice.
struct BackupRow {
    std::string game_folder;
    lw::Flavor flavor = lw::Flavor::classic_era;
};

class BackupsPage {
public:
    // back_up: the window's back_up_clicked.
    BackupsPage(hub::Hub& hub, std::function<void()> back_up, QWidget* parent = nullptr);
    QWidget* widget() const { return page_; }

    // The game-version choice anew from the last scan; "Back up now" only with an entry to back up.
    void refresh_choices();
    // The journal table, newest entry in row 0; an unchanged journal is not shown again.
    void refresh_journal();
    // The row of the chosen game version, or null when nothing valid is chosen.
    const BackupRow* chosen_row() const;
    // The html in the backup result label, which becomes visible.
    void show_result(const QString& html);

    const std::vector<BackupRow>& rows() const { return rows_; }
    QComboBox* version_choice() const { return choice_; }
    QPushButton* back_up_button() const { return back_up_; }
    QLabel* result() const { return result_; }
    JournalTable* journal() const { return journal_; }

private:
    hub::Hub& hub_;
    QWidget* page_ = nullptr;
    QComboBox* choice_ = nullptr;
    QPushButton* back_up_ = nullptr;
    QLabel* result_ = nullptr;
    JournalTable* journal_ = nullptr;
    std::vector<BackupRow> rows_;
};

}  // namespace hubui
