#include "ui/window/pages/backups_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "ui/window/choice_box.h"
#include "ui/window/page_frame.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

QTableWidgetItem* plain_item(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

BackupsPage::BackupsPage(hub::Hub& hub, std::function<void()> back_up) : hub_(hub), page_(new QWidget) {
    QVBoxLayout* layout =
        make_page(page_, QStringLiteral("Backups"),
                  QStringLiteral(
                      "Back up now copies Corvane Zovor's saved files for one game version into Documents > Lanternway "
                      "Backups. It asks you first. It only reads the game's files, so it is safe while the game is "
                      "open."));
    auto* row = new QHBoxLayout;
    // It gives way to the button beside it when the page is narrow: "Back up now" stays whole.
    choice_ = new ChoiceBox(page_);
    choice_->setAccessibleName(QStringLiteral("Game version to back up"));
    back_up_ = new QPushButton(QStringLiteral("Back up now"), page_);
    row->addWidget(choice_);
    row->addWidget(back_up_);
    row->addStretch();
    layout->addLayout(row);

    result_ = make_rich_label(QString(), page_);
    result_->setObjectName(QStringLiteral("result"));
    result_->hide();
    layout->addWidget(result_);

    QLabel* title = make_label(QStringLiteral("What Corvane Hub has done"), page_);
    title->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(title);

    journal_ = new QTableWidget(0, 4, page_);
    journal_->setAccessibleName(title->text());
    title->setBuddy(journal_);
    journal_->setHorizontalHeaderLabels(
        {QStringLiteral("When"), QStringLiteral("What"), QStringLiteral("Result"), QStringLiteral("Details")});
    journal_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    journal_->setSelectionBehavior(QAbstractItemView::SelectRows);
    journal_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    journal_->setWordWrap(true);
    journal_->verticalHeader()->hide();
    journal_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int column = 0; column < 3; ++column)
        journal_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    journal_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    keep_column_readable(journal_, 3, readable_column_width);
    layout->addWidget(journal_, 1);

    QObject::connect(back_up_, &QPushButton::clicked, page_, [f = std::move(back_up)] {
        if (f) f();
    });
}

void BackupsPage::refresh_choices() {
    choice_->clear();
    rows_.clear();
    const std::shared_ptr<const hub::GameScan> scan = hub_.scan();
    for (const hub::GameFolder& game : scan->games) {
        for (const hub::GameRecord& record : game.records) {
            choice_->addItem(QString::fromStdString(record.flavor_name) + QStringLiteral("  (") +
                             QString::fromStdString(game.path) + QStringLiteral(")"));
            rows_.push_back(BackupRow{game.path, record.flavor});
        }
    }
    back_up_->setEnabled(!rows_.empty());
}

void BackupsPage::refresh_journal() {
    const std::vector<lw::JournalEntry> entries = hub_.journal_entries();
    // The journal keeps its newest 2000 lines; a longer file (written by hand) shows no more.
    const std::size_t count = std::min(entries.size(), static_cast<std::size_t>(lw::journal_hub_limit));
    journal_->setRowCount(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i);
        const lw::JournalEntry& entry = entries[entries.size() - 1 - i];
        journal_->setItem(row, 0, plain_item(entry.stamp));
        journal_->setItem(row, 1, plain_item(entry.kind));
        journal_->setItem(row, 2, plain_item(entry.result));
        journal_->setItem(row, 3, plain_item(entry.text));
    }
}

const BackupRow* BackupsPage::chosen_row() const {
    const int index = choice_->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return nullptr;
    return &rows_[static_cast<std::size_t>(index)];
}

void BackupsPage::show_result(const QString& html) {
    result_->setText(html);
    result_->show();
}

}  // namespace hubui
