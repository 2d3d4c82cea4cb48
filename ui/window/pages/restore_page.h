#pragma once

// "Restore from a backup": a backup, one of its saved files and one of that copy's tables, and the
// button that puts the table back after a question.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "hub/hub.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace hubui {

class RestorePage {
public:
    struct Actions {
        std::function<void()> restore;     // "Put this table back..."
        std::function<void()> look_again;  // "Look again": the window's rescan
        std::function<bool()> jobs_idle;   // the copy is read only while no job runs
    };

    RestorePage(hub::Hub& hub, Actions actions, QWidget* parent = nullptr);
    QWidget* widget() const { return page_; }

    // The backup list anew (newest first), then the files and tables of the chosen backup.
    void refresh_backups();
    // The chosen backup's saved files, then their tables.
    void refresh_files();
    // The chosen copy's tables and what can be done with them; nothing while a job runs.
    void refresh_tables();

    // The chosen backup, file and table, when all three are valid.
    std::optional<hub::RestoreRequest> chosen_request() const;
    // The html in the outcome label, which becomes visible.
    void show_outcome(const QString& html);

    const std::vector<hub::BackupEntry>& backups() const { return backups_; }
    QComboBox* backup_choice() const { return backup_; }
    QComboBox* file_choice() const { return file_; }
    QComboBox* table_choice() const { return table_; }
    QLabel* text() const { return text_; }
    QPushButton* restore_button() const { return restore_; }
    QLabel* outcome() const { return outcome_; }

private:
    const hub::BackupFile* chosen_file() const;
    QString copy_path(const hub::BackupEntry& backup, const hub::BackupFile& file) const;

    hub::Hub& hub_;
    std::function<bool()> jobs_idle_;
    QWidget* page_ = nullptr;
    QComboBox* backup_ = nullptr;
    QComboBox* file_ = nullptr;
    QComboBox* table_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* restore_ = nullptr;
    QLabel* outcome_ = nullptr;
    std::vector<hub::BackupEntry> backups_;
};

}  // namespace hubui
