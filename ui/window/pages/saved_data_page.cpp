#include "ui/window/pages/saved_data_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"
#include "ui/window/window_helpers.h"

namespace hubui {
namespace {

// The least any column of the value tree gets; the name column starts wider.
constexpr int value_column_min_width = 160;

const QString kChooseFile = QStringLiteral("Choose a saved file on the left.");

QString file_kind(const lw::SavedVarsFile& file) {
    return file.legacy ? QStringLiteral("Old Lanternway data") : QStringLiteral("Corvane Zovor data");
}

}  // namespace

SavedDataPage::SavedDataPage(hub::Hub& hub, std::function<void()> current_item_changed)
    : hub_(hub), page_(new QWidget) {
    QVBoxLayout* layout =
        make_page(page_, QStringLiteral("Saved data"),
                  QStringLiteral("Pick a file to see what the game last saved. Corvane Hub only reads here; it changes "
                                 "nothing."));
    auto* splitter = new QSplitter(Qt::Horizontal, page_);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    files_ = new QTreeWidget(splitter);
    files_->setHeaderLabels({QStringLiteral("Saved files")});
    // Whole file names, with a sideways scroll bar when the pane is narrower than they are.
    files_->header()->setStretchLastSection(false);
    files_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("content"));
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(12, 0, 0, 0);
    result_ = make_rich_label(kChooseFile, right);
    result_->setObjectName(QStringLiteral("result"));
    right_layout->addWidget(result_);
    values_ = new QTreeWidget(right);
    values_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    values_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    values_->setColumnWidth(0, 280);
    // However narrow the pane, the Value column keeps a readable width and is reached by the
    // tree's sideways scroll bar.
    values_->header()->setMinimumSectionSize(value_column_min_width);
    right_layout->addWidget(values_, 1);

    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);

    QObject::connect(files_, &QTreeWidget::currentItemChanged, page_, [f = std::move(current_item_changed)] {
        if (f) f();
    });
}

void SavedDataPage::refresh() {
    // Cleared without telling the window: a cleared tree has no file to show.
    {
        const QSignalBlocker quiet(files_);
        files_->clear();
    }
    saved_files_.clear();
    values_->clear();
    result_->setText(kChooseFile);

    auto add_file = [this](QTreeWidgetItem* parent, const lw::SavedVarsFile& file, const QString& text) {
        auto* item = new QTreeWidgetItem(parent, {text});
        item->setData(0, file_index_role, static_cast<int>(saved_files_.size()));
        saved_files_.push_back(file);
    };
    const std::shared_ptr<const hub::GameScan> scan = hub_.scan();
    for (const hub::GameFolder& game : scan->games) {
        for (const hub::GameRecord& record : game.records) {
            auto* top = new QTreeWidgetItem(files_, {QString::fromStdString(record.flavor_name)});
            for (const hub::GameAccount& account : record.accounts) {
                auto* account_item =
                    new QTreeWidgetItem(top, {QStringLiteral("Account ") + QString::fromStdString(account.name)});
                for (const lw::SavedVarsFile& file : account.files)
                    add_file(account_item, file, QStringLiteral("Shared by all characters: ") + file_kind(file));
                for (const hub::GameCharacter& character : account.characters) {
                    auto* character_item = new QTreeWidgetItem(account_item, {QString::fromStdString(character.label)});
                    for (const lw::SavedVarsFile& file : character.files)
                        add_file(character_item, file, file_kind(file));
                }
            }
        }
    }
    files_->expandAll();
}

const lw::SavedVarsFile* SavedDataPage::current_file() const {
    const QTreeWidgetItem* item = files_->currentItem();
    if (item == nullptr) return nullptr;
    bool ok = false;
    const int index = item->data(0, file_index_role).toInt(&ok);
    if (!ok || index < 0 || static_cast<std::size_t>(index) >= saved_files_.size()) return nullptr;
    return &saved_files_[static_cast<std::size_t>(index)];
}

void SavedDataPage::show_file(const lw::SavedVarsFile& file) {
    const hub::SavedFileView view = hub_.open_saved_file(file);
    values_->clear();
    for (const hub::SavedTableTree& table : view.tables) {
        auto* item = new QTreeWidgetItem(
            values_, {QString::fromStdString(table.name), QString::fromStdString(table.root.value_text)});
        for (const hub::SavedValueNode& child : table.root.children)
            fill_value_tree(item, child);
        item->setExpanded(true);
    }
    QString html = result_html(view.status);
    if (!view.path.empty())
        html += QStringLiteral("<br>") + color_span(theme::inkSoft, true) +
                QString::fromStdString(view.path).toHtmlEscaped() + QStringLiteral("</span>");
    result_->setText(html);
}

}  // namespace hubui
