#include "ui/window/pages/saved_data_page.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "hub/jobs/jobs.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/value_tree.h"
#include "ui/window/window_helpers.h"

namespace hubui {

// Gives the saved files pane the width its names need, up to half the page, whenever the tree is
// filled again or the page changes its width, so names are cut only in a narrow window; once the
// user has moved the divider, it is theirs.
class FilesPaneFitter final : public QObject {
public:
    FilesPaneFitter(QSplitter* splitter, QTreeWidget* files, int least)
        : QObject(splitter), splitter_(splitter), files_(files), least_(least) {
        splitter->installEventFilter(this);
        connect(splitter, &QSplitter::splitterMoved, this, [this] { moved_by_user_ = true; });
    }

    void fit() {
        if (moved_by_user_ || !splitter_->isVisible()) return;
        const int total = splitter_->width() - splitter_->handleWidth();
        // Asked through the view's public face; the tree's own answer counts the indentation.
        const QAbstractItemView* view = files_;
        const int want =
            view->sizeHintForColumn(0) + 2 * files_->frameWidth() + files_->verticalScrollBar()->sizeHint().width();
        const int left = std::clamp(want, least_, std::max(least_, total / 2));
        if (splitter_->sizes().value(0) != left) splitter_->setSizes({left, total - left});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QSplitter* splitter_;
    QTreeWidget* files_;
    int least_;
    bool moved_by_user_ = false;
};

namespace {

// The least the tree of saved files gets, so that cut names still show their start and end.
constexpr int files_pane_min_width = 200;
constexpr int files_indentation = 14;

const QString kChooseFile = QStringLiteral("Choose a saved file on the left.");

QString file_kind(const lw::SavedVarsFile& file) {
    return file.legacy ? QStringLiteral("Old Lanternway data") : QStringLiteral("Corvane Zovor data");
}

QTreeWidgetItem* add_item(QTreeWidgetItem* parent, const QString& text) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setToolTip(0, whole_text_tip(text));
    return item;
}

// The flavour's name, and its game folder when another game folder holds the same flavour: two
// "Classic Era" items could not be told apart.
QString flavour_item_text(const hub::GameScan& scan, const hub::GameFolder& game, const hub::GameRecord& record) {
    int same = 0;
    for (const hub::GameFolder& other : scan.games) {
        for (const hub::GameRecord& candidate : other.records)
            same += candidate.flavor == record.flavor ? 1 : 0;
    }
    const QString name = QString::fromStdString(record.flavor_name);
    return same > 1 ? name + QStringLiteral("  (") + QString::fromStdString(game.path) + QStringLiteral(")") : name;
}

}  // namespace

SavedDataPage::SavedDataPage(hub::Hub& hub, std::function<void()> current_item_changed, QWidget* parent)
    : hub_(hub), page_(new QWidget(parent)) {
    QVBoxLayout* layout =
        make_page(page_, QStringLiteral("Saved data"),
                  QStringLiteral("Pick a file to see what the game last saved. Corvane Hub only reads here; it changes "
                                 "nothing."));
    auto* splitter = new QSplitter(Qt::Horizontal, page_);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    files_ = new QTreeWidget(splitter);
    files_->setHeaderLabels({QStringLiteral("Saved files")});
    files_->setAccessibleName(QStringLiteral("Saved files"));
    // The names take the pane's width and are cut in the middle when it is narrower, where two
    // entries of one account still differ ("Shared by all characters: ..."); each item's tool tip
    // has its whole name. The pane never gets so narrow that only the cut shows.
    files_->header()->setStretchLastSection(true);
    files_->setTextElideMode(Qt::ElideMiddle);
    files_->setMinimumWidth(files_pane_min_width);
    // Four levels deep (game, account, character, file): a smaller step leaves the names more room.
    files_->setIndentation(files_indentation);

    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("content"));
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(12, 0, 0, 0);
    result_ = make_rich_label(kChooseFile, right);
    result_->setObjectName(QStringLiteral("result"));
    right_layout->addWidget(result_);
    values_ = new ValueTree(right);
    right_layout->addWidget(values_, 1);

    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    fitter_ = new FilesPaneFitter(splitter, files_, files_pane_min_width);

    QObject::connect(files_, &QTreeWidget::currentItemChanged, page_, [f = std::move(current_item_changed)] {
        if (f) f();
    });

    reader_ = std::make_unique<hub::JobRunner>([this](std::function<void()> completion) {
        post_queued(&completions_, std::move(completion), Qt::QueuedConnection);
    });
}

SavedDataPage::~SavedDataPage() {
    // The reader first: it waits for a running read, whose completion is then dropped.
    reader_.reset();
}

bool SavedDataPage::reading() const { return reader_->busy() || next_.has_value(); }

void SavedDataPage::refresh() {
    // What is being read was chosen in the tree that goes now.
    ++request_;
    next_.reset();
    // Cleared without telling the window: a cleared tree has no file to show.
    {
        const QSignalBlocker quiet(files_);
        files_->clear();
    }
    saved_files_.clear();
    values_->clear();
    result_->setText(kChooseFile);

    auto add_file = [this](QTreeWidgetItem* parent, const lw::SavedVarsFile& file, const QString& text) {
        QTreeWidgetItem* item = add_item(parent, text);
        item->setData(0, file_index_role, static_cast<int>(saved_files_.size()));
        saved_files_.push_back(file);
    };
    const std::shared_ptr<const hub::GameScan> scan = hub_.scan();
    for (const hub::GameFolder& game : scan->games) {
        for (const hub::GameRecord& record : game.records) {
            const QString top_text = flavour_item_text(*scan, game, record);
            auto* top = new QTreeWidgetItem(files_, {top_text});
            top->setToolTip(0, whole_text_tip(top_text));
            for (const hub::GameAccount& account : record.accounts) {
                QTreeWidgetItem* account_item =
                    add_item(top, QStringLiteral("Account ") + QString::fromStdString(account.name));
                for (const lw::SavedVarsFile& file : account.files)
                    add_file(account_item, file, QStringLiteral("Shared by all characters: ") + file_kind(file));
                for (const hub::GameCharacter& character : account.characters) {
                    QTreeWidgetItem* character_item = add_item(account_item, QString::fromStdString(character.label));
                    for (const lw::SavedVarsFile& file : character.files)
                        add_file(character_item, file, file_kind(file));
                }
            }
        }
    }
    files_->expandAll();
    fitter_->fit();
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
    ++request_;
    // One read at a time; the newest choice waits for the running one, whose result is dropped.
    if (reader_->busy()) {
        next_ = file;
        return;
    }
    start_read(file);
}

void SavedDataPage::start_read(lw::SavedVarsFile file) {
    page_->setCursor(Qt::BusyCursor);
    const std::uint64_t request = request_;
    const hub::JobStart start = hub::start_saved_file_view(
        *reader_, hub_, std::move(file), [this, request](hub::SavedFileView view) { read_done(request, view); });
    // No worker could be made: the page stays as it was.
    if (!start) page_->unsetCursor();
}

void SavedDataPage::read_done(std::uint64_t request, const hub::SavedFileView& view) {
    if (request == request_) show_view(view);
    if (next_) {
        lw::SavedVarsFile file = std::move(*next_);
        next_.reset();
        start_read(std::move(file));
        return;
    }
    page_->unsetCursor();
}

void SavedDataPage::show_view(const hub::SavedFileView& view) {
    values_->show_tables(view.tables);
    QString html = result_html(view.status);
    if (!view.path.empty())
        html += QStringLiteral("<br>") + color_span(theme::inkSoft, true) +
                QString::fromStdString(view.path).toHtmlEscaped() + QStringLiteral("</span>");
    result_->setText(html);
}

}  // namespace hubui
