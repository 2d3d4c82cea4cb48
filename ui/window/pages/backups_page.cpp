/*
 * Offers one entry per game version found by the last scan and reports clicks on the button to the
 * callback it was given; the backup itself is not made here. refresh_choices() fills the box and
 * rows_ side by side, and chosen_row() uses the box's index to look up the folder and flavour. The
 * journal and the result label are updated separately, through refresh_journal() and
 * show_result().
 */
#include "ui/window/pages/backups_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/window/choice_box.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/journal_table.h"

namespace hubui {

BackupsPage::BackupsPage(hub::Hub& hub, std::function<void()> back_up, QWidget* parent)
    : hub_(hub), page_(new QWidget(parent)) {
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
    // Hidden until show_result(), so the layout keeps no room for an empty result.
    result_->hide();
    layout->addWidget(result_);

    QLabel* title = make_label(QStringLiteral("What Corvane Hub has done"), page_);
    title->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(title);

    journal_ = new JournalTable(page_);
    journal_->setAccessibleName(title->text());
    title->setBuddy(journal_);
    layout->addWidget(journal_, 1);

    QObject::connect(back_up_, &QPushButton::clicked, page_, [f = std::move(back_up)] {
        if (f) f();
    });
}

void BackupsPage::refresh_choices() {
    choice_->clear();
    // Box and rows_ are emptied and filled together, because item i must describe rows_[i]. With
    // two versions in the first folder and one in the second, the latter is index 2 in both. An
    // earlier pick is not carried over.
    rows_.clear();
    // Holding the shared pointer keeps this scan alive for the whole loop, even if the Hub takes
    // up a newer one.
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
    // A journal that did not change since the last refresh is not shown again: the table keeps its
    // place and costs nothing.
    journal_->show_entries(hub_.journal_entries());
}

const BackupRow* BackupsPage::chosen_row() const {
    const int index = choice_->currentIndex();
    // An empty box has index -1; that is tested before the cast, which would turn it into a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return nullptr;
    // The pointer leads into rows_, so it holds until the next refresh_choices(); copy the row to
    // keep it longer.
    return &rows_[static_cast<std::size_t>(index)];
}

// The label takes rich text, so names and paths must be escaped before they get here.
void BackupsPage::show_result(const QString& html) {
    result_->setText(html);
    result_->show();
}

}  // namespace hubui
