/*
 * Builds the muster page and connects its controls to the methods that fill it. From top to bottom
 * it holds a header, the pickers with the search box, the gold totals, and a splitter with the
 * character list above the details. Picker changes refill the list, a selected row fills the
 * sheet, and search text swaps the sheet for the table of holders. Reads start from the Refresh
 * button, from showing the page and from an optional timer, and a JobRunner hands their
 * completions back to the page's thread. The filling_ flag, shared by these paths, mutes handlers
 * while code changes the widgets.
 */
#include "ui/pages/muster/muster_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "hub/account/account_texts.h"
#include "ui/pages/common/page_label.h"
#include "ui/pages/common/wrapped_label.h"
#include "ui/pages/muster/gold_chart.h"
#include "ui/pages/muster/muster_cells.h"
#include "ui/pages/muster/muster_style.h"

namespace hubui::mus {
namespace {

constexpr int refresh_interval_ms = 60000;
// How long a read's result waits for the page's first frame: a page in a minimised window is not
// painted.
constexpr int first_frame_wait_ms = 1000;

// A text's position is the id its button gets, and that id is what tab_clicked receives, so the
// order matters.
constexpr std::array<const char*, 9> tab_texts = {"Bags",         "Bank",       "Gear",        "Gold", "Professions",
                                                  "Other skills", "Reputation", "Played time", "Mail"};
// In the order of the cells show_found puts into each row; the two lists have to change together.
constexpr std::array<const char*, 7> found_columns = {"Character", "Game", "Bags", "Bank", "Worn", "Mail", "Total"};

QString from_utf8(const std::string& text) { return QString::fromStdString(text); }

QComboBox* make_picker(const char* object_name, const char* accessible_name) {
    auto* picker = new QComboBox;
    picker->setObjectName(QString::fromLatin1(object_name));
    picker->setAccessibleName(QString::fromLatin1(accessible_name));
    // The entries come with the first read, after the page was first shown: the picker follows
    // them. A realm name can be long, so a picker may shrink below its entries when the page is
    // narrow; its list still shows them whole.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setMinimumWidth(90);
    return picker;
}

// A page of a stack with the page's background and a layout without margins.
template <typename Layout>
Layout* add_stack_page(QStackedWidget* stack) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("musBody"));
    // The stack numbers its pages in the order they are added, and other code switches by those
    // numbers, so the order of the calls to this function matters.
    stack->addWidget(body);
    auto* layout = new Layout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QTableWidget* make_table(const char* object_name, const char* accessible_name, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(object_name));
    table->setAccessibleName(QString::fromLatin1(accessible_name));
    setup_muster_table(table);
    return table;
}

QStringList texts_of(const auto& texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

}  // namespace

// data_ starts as an empty MusterData, not as null, so methods that look into it before the first
// read find no characters instead of a null pointer.
MusterPage::MusterPage(hub::Hub& hub, Options options, QWidget* parent)
    : QWidget(parent),
      hub_(hub),
      auto_refresh_(options.auto_refresh),
      now_(std::move(options.now)),
      data_(std::make_shared<const hub::MusterData>()) {
    runner_ = std::make_unique<hub::JobRunner>([this](std::function<void()> completion) {
        // Called on the worker; the completion runs on the page's thread. A page gone by then
        // drops it with itself.
        QMetaObject::invokeMethod(this, std::move(completion), Qt::QueuedConnection);
    });
    // Building comes before connecting: wire needs the widgets to exist, and nothing set while
    // building can reach a handler.
    build_page();
    wire();
    // A hidden page lets the ticks pass without reading; showEvent refreshes it when it comes
    // back.
    if (auto_refresh_) {
        refresh_timer_ = new QTimer(this);
        refresh_timer_->setInterval(refresh_interval_ms);
        connect(refresh_timer_, &QTimer::timeout, this, [this] {
            if (isVisible()) refresh(false);
        });
        refresh_timer_->start();
    }
}

MusterPage::~MusterPage() {
    // The runner first: it waits for a running read, whose completion would otherwise reach a page
    // half gone.
    runner_.reset();
}

// QWidget's own hint would also ask the layout for its height at the hinted width, an extra pass
// that this one leaves out.
QSize MusterPage::sizeHint() const {
    // The layout's hint without its height for that width.
    const QMargins margins = contentsMargins();
    return layout()->sizeHint() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// A result still held back counts as reading too, even when the runner is already idle.
bool MusterPage::reading() const { return runner_->busy() || held_ != nullptr; }

// A clock given in the options takes precedence. It has to count seconds since the epoch as the
// system clock here does, since callers can't tell the two apart.
double MusterPage::now() const {
    if (now_) return now_();
    return static_cast<double>(QDateTime::currentSecsSinceEpoch());
}

void MusterPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer is made at the first show only and kept afterwards, so its pointer also tells that
    // the page has been shown before.
    if (first_frame_ == nullptr) {
        first_frame_ = new QTimer(this);
        first_frame_->setSingleShot(true);
        connect(first_frame_, &QTimer::timeout, this, [this] { first_frame_shown(); });
        first_frame_->start(first_frame_wait_ms);
    }
    refresh(false);
}

void MusterPage::build_page() {
    setObjectName(QStringLiteral("musterPage"));
    // The page's style first, and every widget made where it stays: a widget moved into a styled
    // tree is styled again with everything it holds, and each table in it measures its header
    // again. Built from the inside out, the page took 90 ms to make, most of it so.
    setStyleSheet(muster_page_style_sheet());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 20, 14, 20);
    layout->setSpacing(8);
    build_header(layout);
    layout->addWidget(make_page_label(from_utf8(hub::muster_empty_text::muster_introduction()) + QLatin1Char(' ') +
                                          from_utf8(hub::muster_empty_text::newer_details_note()),
                                      QStringLiteral("pageLead")));
    build_filters(layout);
    totals_ = make_page_label(QString(), QStringLiteral("musTotals"));
    totals_->hide();
    layout->addWidget(totals_);
    total_lines_ = make_page_label(QString(), QStringLiteral("musTotalLines"));
    // Null when make_page_label returns some other kind of label; show_totals checks for that and
    // then sets the text without handing over measured sizes.
    gold_lines_label_ = dynamic_cast<WrappedLabel*>(total_lines_);
    total_lines_->hide();
    layout->addWidget(total_lines_);

    main_stack_ = new QStackedWidget;
    layout->addWidget(main_stack_, 1);
    body_ = new QSplitter(Qt::Vertical);
    body_->setObjectName(QStringLiteral("musBody"));
    body_->setChildrenCollapsible(false);
    body_->setHandleWidth(8);
    main_stack_->addWidget(body_);

    list_ = make_table("musList", "Characters", body_);
    // Also sets the column count, so the list has its columns before the first rows arrive.
    set_list_headers();
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->horizontalHeader()->setStretchLastSection(true);
    // The header texts carry the arrows.
    list_->horizontalHeader()->setSortIndicatorShown(false);
    // Without this the header sends no sectionClicked, and sort_by would not be reached.
    list_->horizontalHeader()->setSectionsClickable(true);
    list_->setMinimumHeight(112);
    body_->addWidget(list_);

    details_ = new QStackedWidget;
    body_->addWidget(details_);
    // Extra height is shared about two parts to three: of 100 px more, some 40 go to the list and
    // 60 to the details.
    body_->setStretchFactor(0, 2);
    body_->setStretchFactor(1, 3);
    // The sheet has to be added first and the holders second: show_found switches between them as
    // pages 0 and 1.
    build_character_details(details_);
    build_found_details(details_);

    auto* nothing_layout = add_stack_page<QVBoxLayout>(main_stack_);
    nothing_ = make_page_label(QStringLiteral("Reading the saved files..."), QStringLiteral("musNothing"));
    nothing_layout->addWidget(nothing_);
    nothing_layout->addStretch(1);
    // Page 0 is the splitter. The page opens on this message instead, as there are no characters
    // to list yet.
    main_stack_->setCurrentIndex(1);
}

void MusterPage::build_header(QVBoxLayout* page) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The row joins the page's layout while still empty, so each widget added to it gets its
    // parent at once.
    page->addLayout(row);
    row->addWidget(make_page_label(QStringLiteral("Muster"), QStringLiteral("pageTitle"), false));
    row->addStretch(1);
    status_ = make_page_label(QString(), QStringLiteral("musStatus"), false);
    row->addWidget(status_);
    refresh_button_ = new QPushButton(QStringLiteral("Refresh"));
    refresh_button_->setObjectName(QStringLiteral("quiet"));
    row->addWidget(refresh_button_);
}

void MusterPage::build_filters(QVBoxLayout* page) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    page->addLayout(row);
    // The pickers start without entries. current_filters then reads invalid data from them, which
    // turns into empty strings.
    game_ = make_picker("musGame", "Game");
    realm_ = make_picker("musRealm", "Realm");
    faction_ = make_picker("musFaction", "Faction");
    row->addWidget(game_);
    row->addWidget(realm_);
    row->addWidget(faction_);
    row->addStretch(1);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("musSearch"));
    search_->setPlaceholderText(from_utf8(hub::muster_empty_text::search_prompt()));
    search_->setAccessibleName(QStringLiteral("Who has it?"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(330);
    row->addWidget(search_);
}

void MusterPage::build_character_details(QStackedWidget* details) {
    auto* layout = add_stack_page<QVBoxLayout>(details);
    layout->setSpacing(6);
    name_ = make_page_label(QString(), QStringLiteral("musName"), false);
    layout->addWidget(name_);
    info_ = make_page_label(QString(), QStringLiteral("musInfo"));
    layout->addWidget(info_);

    tab_row_ = new QWidget;
    layout->addWidget(tab_row_);
    auto* tab_layout = new QHBoxLayout(tab_row_);
    tab_layout->setContentsMargins(0, 0, 0, 0);
    tab_layout->setSpacing(6);
    tabs_ = new QButtonGroup(this);
    tabs_->setExclusive(true);
    for (std::size_t id = 0; id < tab_texts.size(); ++id) {
        auto* button = new QPushButton(QString::fromUtf8(tab_texts[id]));
        button->setObjectName(QStringLiteral("musTab"));
        button->setCheckable(true);
        // An exclusive group does not check a button by itself, so the first tab is checked here.
        button->setChecked(id == 0);
        tabs_->addButton(button, static_cast<int>(id));
        tab_layout->addWidget(button);
    }
    tab_layout->addStretch(1);

    fresh_ = make_page_label(QString(), QStringLiteral("musFresh"));
    layout->addWidget(fresh_);

    section_stack_ = new QStackedWidget;
    layout->addWidget(section_stack_, 1);
    // Page 0 of this stack holds the table with the chart beside it, and page 1 below holds a text
    // for a section with nothing to list.
    auto* table_layout = add_stack_page<QHBoxLayout>(section_stack_);
    table_layout->setSpacing(8);
    section_table_ = make_table("musTable", "Bags", table_layout->parentWidget());
    // The table is the delegate's parent because setItemDelegate does not take ownership; this way
    // both go together.
    section_table_->setItemDelegate(new ShareDelegate(section_table_));
    section_table_->setMinimumHeight(84);
    table_layout->addWidget(section_table_, 1);
    chart_ = new GoldChart;
    chart_->setObjectName(QStringLiteral("musGoldChart"));
    chart_->setMinimumSize(200, 84);
    // The chart keeps this width, and the table with its stretch of 1 takes the rest.
    chart_->setFixedWidth(260);
    table_layout->addWidget(chart_);

    auto* empty_layout = add_stack_page<QVBoxLayout>(section_stack_);
    empty_ = make_page_label(QString(), QStringLiteral("musEmpty"));
    empty_layout->addWidget(empty_);
    empty_layout->addStretch(1);
}

void MusterPage::build_found_details(QStackedWidget* details) {
    auto* layout = add_stack_page<QVBoxLayout>(details);
    layout->setSpacing(6);
    auto* head_row = new QHBoxLayout;
    layout->addLayout(head_row);
    found_head_ = make_page_label(QString(), QStringLiteral("musFoundHead"));
    head_row->addWidget(found_head_, 1);
    back_ = new QPushButton(QStringLiteral("Back to the character"));
    back_->setObjectName(QStringLiteral("quiet"));
    // Stays at the top when a long list of item names wraps the headline over several lines.
    head_row->addWidget(back_, 0, Qt::AlignTop);
    found_note_ = make_page_label(QString(), QStringLiteral("musFoundNote"));
    layout->addWidget(found_note_);
    found_table_ = make_table("musFound", "Who has it", layout->parentWidget());
    // The count comes first: labels and the resize mode of column 0 need columns that exist.
    found_table_->setColumnCount(static_cast<int>(found_columns.size()));
    found_table_->setHorizontalHeaderLabels(texts_of(found_columns));
    found_table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would overwrite it. The character column then
    // takes the width the counts leave over.
    found_table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    found_table_->setMinimumHeight(84);
    layout->addWidget(found_table_, 1);
}

// Runs once, after build_page. Most handlers go straight to one method, so the order of work is
// found in those methods.
void MusterPage::wire() {
    connect(refresh_button_, &QPushButton::clicked, this, [this] { refresh(true); });
    for (QComboBox* picker : {game_, realm_, faction_}) {
        connect(picker, &QComboBox::currentIndexChanged, this, [this] {
            // Code that moves several pickers sets filling_ and refills the list once itself.
            if (!filling_) fill_character_list();
        });
    }
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { list_selection_changed(); });
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { sort_by(column); });
    // idClicked comes from clicks only, so a tab checked by code does not call tab_clicked.
    connect(tabs_, &QButtonGroup::idClicked, this, [this](int id) { tab_clicked(id); });
    // textChanged also reports changes made by code. The back button and open_found_character
    // depend on that: they only clear the text, and show_found turns the page.
    connect(search_, &QLineEdit::textChanged, this, [this] { show_found(); });
    connect(back_, &QPushButton::clicked, this, [this] { search_->clear(); });
    connect(found_table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { open_found_character(row); });
}

}  // namespace hubui::mus
