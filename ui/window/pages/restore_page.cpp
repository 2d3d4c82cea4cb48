/*
 * Shows three pickers that depend on each other, for a backup, a file in it and a table in that
 * file's copy, and a button that asks for the table to be put back. Data flows one way:
 * refresh_backups takes the list from the hub, then refresh_files and refresh_tables each fill the
 * next picker from the choice before it. Picker rows follow the order of backups_, so a picker's
 * index is also the index into that vector. The page writes no files itself; the button calls the
 * restore action it was given, and chosen_request turns the current choices into a request.
 */
#include "ui/window/pages/restore_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/theme/colors.h"
#include "ui/window/choice_box.h"
#include "ui/window/page_frame.h"

namespace hubui {
namespace {

// A choice shows only what is chosen; its name, the text of its label, says what it chooses.
QComboBox* make_choice(QWidget* parent, const char* object_name, const QString& name) {
    auto* choice = new ChoiceBox(parent);
    choice->setObjectName(QString::fromLatin1(object_name));
    // The constructor reads this name back for the label beside the picker, so one string serves
    // both.
    choice->setAccessibleName(name);
    return choice;
}

}  // namespace

// The pickers stay empty until refresh_backups is called. The connections use page_ as their
// context, so they end with the widget, but their lambdas hold this: the object has to live as
// long as page_ can still emit signals.
RestorePage::RestorePage(hub::Hub& hub, Actions actions, QWidget* parent)
    : hub_(hub), jobs_idle_(std::move(actions.jobs_idle)), page_(new QWidget(parent)) {
    QVBoxLayout* layout = make_page(
        page_, QStringLiteral("Restore from a backup"),
        QStringLiteral("Put one of Corvane Zovor's saved tables back the way it was in a backup. You are asked before "
                       "anything is written, World of Warcraft must be closed, and the file as it is now is copied to "
                       "the backup folder first."));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    backup_ = make_choice(page_, "restoreBackup", QStringLiteral("Backup"));
    file_ = make_choice(page_, "restoreFile", QStringLiteral("Saved file"));
    table_ = make_choice(page_, "restoreTable", QStringLiteral("Table"));
    int grid_row = 0;
    for (QComboBox* choice : {backup_, file_, table_}) {
        QLabel* label = make_label(choice->accessibleName(), page_);
        label->setBuddy(choice);
        grid->addWidget(label, grid_row, 0);
        grid->addWidget(choice, grid_row, 1);
        ++grid_row;
    }
    // Column 2 holds nothing and takes the spare width, so the pickers are not stretched across
    // the page.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    text_ = make_rich_label(QString(), page_);
    text_->setObjectName(QStringLiteral("result"));
    layout->addWidget(text_);

    auto* row = new QHBoxLayout;
    restore_ = new QPushButton(QStringLiteral("Put this table back..."), page_);
    restore_->setObjectName(QStringLiteral("restoreButton"));
    restore_->setEnabled(false);
    auto* again = new QPushButton(QStringLiteral("Look again"), page_);
    again->setObjectName(QStringLiteral("quiet"));
    row->addWidget(restore_);
    row->addWidget(again);
    row->addStretch();
    layout->addLayout(row);

    outcome_ = make_rich_label(QString(), page_);
    outcome_->setObjectName(QStringLiteral("result"));
    outcome_->hide();
    layout->addWidget(outcome_);
    layout->addStretch();

    // The table picker needs no connection: nothing further is filled from it, and chosen_request
    // reads it when asked.
    QObject::connect(backup_, &QComboBox::currentIndexChanged, page_, [this] { refresh_files(); });
    QObject::connect(file_, &QComboBox::currentIndexChanged, page_, [this] { refresh_tables(); });
    QObject::connect(restore_, &QPushButton::clicked, page_, [f = std::move(actions.restore)] {
        if (f) f();
    });
    QObject::connect(again, &QPushButton::clicked, page_, [f = std::move(actions.look_again)] {
        if (f) f();
    });
}

void RestorePage::refresh_backups() {
    backups_ = hub_.backup_list();
    {
        // Clearing and filling a combo box can change its current index, and each change would run
        // refresh_files on a half-filled list. The blocker ends with this scope, and the one call
        // below then does the work once.
        const QSignalBlocker quiet(backup_);
        backup_->clear();
        for (const hub::BackupEntry& backup : backups_)
            backup_->addItem(QString::fromStdString(backup.label));
    }
    refresh_files();
}

void RestorePage::refresh_files() {
    {
        const QSignalBlocker quiet(file_);
        file_->clear();
        const int index = backup_->currentIndex();
        // With no backups the index is -1, so the file list stays empty and refresh_tables still
        // runs to show that.
        if (index >= 0 && static_cast<std::size_t>(index) < backups_.size()) {
            for (const hub::BackupFile& file : backups_[static_cast<std::size_t>(index)].files)
                file_->addItem(QString::fromStdString(file.label));
        }
    }
    refresh_tables();
}

void RestorePage::refresh_tables() {
    if (jobs_idle_ && !jobs_idle_()) return;
    table_->clear();
    // Turned off before the early returns below, so the button can be pressed only after the hub
    // has said that this copy can be put back.
    restore_->setEnabled(false);
    if (backups_.empty()) {
        text_->setText(
            QStringLiteral("<b>There are no backups to use yet.</b><br>Back up now, on the Backups page, makes one. So "
                           "does every change Corvane Hub makes to a saved file."));
        return;
    }
    const hub::BackupFile* file = chosen_file();
    if (file == nullptr) return;
    // Needs no range check of its own: chosen_file returned a file, so the backup index is valid.
    const hub::BackupEntry& backup = backups_[static_cast<std::size_t>(backup_->currentIndex())];
    const hub::RestoreChoices choices = hub_.restore_choices(backup.name, file->file);
    for (const std::string& table : choices.tables)
        table_->addItem(QString::fromStdString(table));
    // The label takes HTML, so the path is escaped; the span opened by color_span is closed by the
    // last literal.
    text_->setText(result_html(choices.text) + QStringLiteral("<br>") + color_span(theme::inkSoft, true) +
                   copy_path(backup, *file).toHtmlEscaped() + QStringLiteral("</span>"));
    restore_->setEnabled(choices.can_put_back);
}

// The pointer leads into backups_, so it must not be kept across refresh_backups, which replaces
// that vector. With backup row 1 and file row 0 chosen, it is the address of backups_[1].files[0].
const hub::BackupFile* RestorePage::chosen_file() const {
    const int backup = backup_->currentIndex();
    const int file = file_->currentIndex();
    if (backup < 0 || static_cast<std::size_t>(backup) >= backups_.size()) return nullptr;
    const std::vector<hub::BackupFile>& files = backups_[static_cast<std::size_t>(backup)].files;
    if (file < 0 || static_cast<std::size_t>(file) >= files.size()) return nullptr;
    return &files[static_cast<std::size_t>(file)];
}

// The copy inside the backup, which is what is put back; the live file's path when the copy
// cannot be found (the choices above say why then).
QString RestorePage::copy_path(const hub::BackupEntry& backup, const hub::BackupFile& file) const {
    // Held in a local shared_ptr so that the raw pointer passed to backup_copy stays valid during
    // the call.
    const std::shared_ptr<const hub::GameRecord> record =
        hub_.game_for_flavor(file.file.install_folder(), file.file.flavor);
    std::string path;
    if (hub_.backup_copy(record.get(), backup.name, file.file, path) != 0) path = file.file.full_path();
    return QString::fromStdString(path);
}

// The request holds copies, so it outlives a later refresh. A value means only that all three
// choices exist; whether the table can be put back is shown by the button, which refresh_tables
// sets.
std::optional<hub::RestoreRequest> RestorePage::chosen_request() const {
    const hub::BackupFile* file = chosen_file();
    const int table = table_->currentIndex();
    if (file == nullptr || table < 0 || table >= table_->count()) return std::nullopt;
    hub::RestoreRequest request;
    request.backup = backups_[static_cast<std::size_t>(backup_->currentIndex())].name;
    request.file = file->file;
    request.table = table_->currentText().toStdString();
    return request;
}

// The caller must escape plain text placed in the HTML. The label stays visible from then on, as
// nothing in this class hides it again.
void RestorePage::show_outcome(const QString& html) {
    outcome_->setText(html);
    outcome_->show();
}

}  // namespace hubui
