// The talent page's widgets, their order and looks, and what each one is wired to.

#include "ui/pages/talents/talent_page.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "planners/talents/talent_import.h"
#include "ui/pages/common/page_label.h"
#include "ui/pages/talents/plan_name_limit.h"
#include "ui/pages/talents/talent_tree_view.h"
#include "ui/theme/tokens.h"

namespace hubui {
namespace {

// The side panel makes room for longer order rows once the window is wide.
constexpr int side_width_narrow = 236;
constexpr int side_width_wide = 284;
// Compared with the width of the whole page, not of the window.
constexpr int wide_page = 1100;
constexpr int tip_width = 250;
// Counted by PlanNameLimit, so 40 emoji fit although they take 80 UTF-16 units.
constexpr int plan_name_characters = 40;

// The selectors go by the object names set further down, so renaming a widget there without
// changing its rule here takes its look away. The rules with kind and unmet depend on properties:
// Qt settles them when it polishes a widget, so a property changed later shows only after the
// style is polished again.
QString page_style() {
    return theme::expand_tokens(QStringLiteral(
        "QWidget#talentPage { background: @window@; }\n"
        "QFrame#talentTree, QFrame#talentSide { background: @cardFill@; border: @line@px solid @hairline@; "
        "border-radius: @r.card@px; }\n"
        "QLabel#talentTreeName { @font.head@ font-size: 15px; color: @heading@; }\n"
        "QLabel#talentTreePoints { color: @text@; @font.semi@ }\n"
        "QLabel#talentPoints { color: @text@; @font.semi@ }\n"
        "QLabel#talentMessage { color: @inkSoft@; }\n"
        "QLabel#talentMessage[kind=\"good\"] { color: @done@; }\n"
        "QLabel#talentMessage[kind=\"bad\"] { color: @warn@; }\n"
        "QListWidget#talentOrder { background: @card@; color: @text@; border: @line@px solid @hairline@; "
        "border-radius: @r.control@px; outline: none; font-size: @px.note@px; }\n"
        "QListWidget#talentOrder::item { padding: 2px @sp.s@px; }\n"
        "QFrame#talentTip { background: @button@; border: @line@px solid @slotLine@; border-radius: @r.card@px; }\n"
        "QLabel#talentTipName { color: @heading@; @font.semi@ font-size: 14px; }\n"
        "QLabel#talentTipRank { color: @text@; }\n"
        "QLabel#talentTipNeeds { color: @inkSoft@; }\n"
        "QLabel#talentTipNeeds[unmet=\"true\"] { color: @warn@; }\n"
        "QLabel#talentTipNote { color: @tipBody@; }\n"
        "QLabel#talentTipHint { color: @inkSoft@; font-size: @px.note@px; }\n"));
}

// Made without a parent: the layout it is added to hands it to the page, which then owns it.
QComboBox* make_picker(const char* name, const QString& tooltip, const QString& accessible) {
    auto* picker = new QComboBox;
    picker->setObjectName(QString::fromLatin1(name));
    picker->setToolTip(tooltip);
    picker->setAccessibleName(accessible);
    return picker;
}

// The object name need not be unique: Reset and the copy button are both "quiet".
QPushButton* make_button(const QString& text, const char* name, const QString& tooltip) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    return button;
}

// The card's labels are read, not selected: the card lets the mouse through to the trees.
QLabel* make_tip_label(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps a "<" or "&" in a talent's words from being taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Uses the talent data built into the Hub; the constructor below does the work and can be given
// other data.
TalentPage::TalentPage(hub::Hub& hub, lw::IClock* clock, QWidget* parent)
    : TalentPage(hub, &hub::talent_data(), clock, parent) {}

// The data must not be null, as the initializer list dereferences it at once. The clock may be.
TalentPage::TalentPage(hub::Hub& hub, const hub::TalentData* data, lw::IClock* clock, QWidget* parent)
    : QWidget(parent), hub_(hub), data_(*data) {
    // Given no clock, the page makes a system clock and owns it. A clock passed in is only
    // borrowed and has to outlive the page.
    if (clock == nullptr) owned_clock_ = lw::make_system_clock();
    clock_ = clock != nullptr ? clock : owned_clock_.get();
    // WoW Forever first, where this build has its talents; otherwise the game that has them.
    game_ = data_.has_game(1) || !data_.has_game(0) ? 1 : 0;
    setObjectName(QStringLiteral("talentPage"));
    setStyleSheet(page_style());
    // The picker is filled again only when a read brought a changed list; otherwise it keeps what
    // it shows.
    reader_ = std::make_unique<SavedFilesReader<std::vector<TalentCharacter>>>([this](bool changed) {
        if (changed) show_characters();
    });
    // can_read_hub is looked up at each question, so it can be set after the page is built. While
    // it is not set, reading is allowed.
    reader_->set_can_read([this] { return !can_read_hub || can_read_hub(); });
    // The order is fixed: connect_widgets needs the widgets that build_widgets makes, and start
    // makes the first picks through them.
    build_widgets();
    connect_widgets();
    start();
}

// The child widgets outlast the page's members, since ~QWidget deletes them only after the members
// are gone. What they and the reader hold of the page is therefore undone here.
TalentPage::~TalentPage() {
    // The reader first: it waits for a running read, whose end would reach a page half gone.
    reader_.reset();
    // The views point into the build: they forget it before it goes.
    for (TalentTreeView* view : views_)
        view->set_build(nullptr, 0);
}

void TalentPage::build_widgets() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 14, 20, 14);
    page->setSpacing(8);
    page->addWidget(make_page_label(QStringLiteral("Talent planner"), QStringLiteral("pageTitle"), false));
    page->addWidget(make_page_label(QStringLiteral("Plan a talent build for any class. Corvane Hub only plans: you "
                                                   "spend the points yourself in the game."),
                                    QStringLiteral("pageLead")));

    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(8);
    game_picker_ = make_picker("talentGame", QStringLiteral("The game to plan for"), QStringLiteral("Game"));
    game_picker_->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    // Added in the order of the game numbers, so that the row is the game: start picks game_ by
    // its index. The first item added becomes current and sends a signal, but nothing is connected
    // yet.
    for (int game = 0; game < hub::talent_game_count; ++game)
        game_picker_->addItem(QString::fromStdString(hub::flavor_name(game)));
    class_picker_ = make_picker("talentClass", QStringLiteral("The class to plan for"), QStringLiteral("Class"));
    class_picker_->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    character_picker_ = make_picker("talentCharacter",
                                    QStringLiteral("Start from one of your characters: its class and level are picked "
                                                   "for you, and a sent plan is for it"),
                                    QStringLiteral("Character"));
    // With this policy the picker's width is worked out from the 18 characters set below and not
    // from its longest entry, so a long label cannot force the page wider. Its stretch of 1 in the
    // row gives it the width left over.
    character_picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    character_picker_->setMinimumContentsLength(18);
    level_picker_ =
        make_picker("talentLevel", QStringLiteral("The level to plan for: one talent point a level from 10"),
                    QStringLiteral("Level"));
    level_picker_->setMaxVisibleItems(14);
    level_picker_->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    pickers->addWidget(game_picker_);
    pickers->addWidget(class_picker_);
    pickers->addWidget(character_picker_, 1);
    pickers->addWidget(level_picker_);
    page->addLayout(pickers);

    auto* points_row = new QHBoxLayout;
    points_row->setSpacing(8);
    points_ = make_page_label(QString(), QStringLiteral("talentPoints"));
    // Counts that change with every click: a selectable label lays its text out as a document
    // each time, which was a sixth of a click's cost.
    points_->setTextInteractionFlags(Qt::NoTextInteraction);
    builds_picker_ = make_picker("talentBuilds", QStringLiteral("Fill the trees from a build made for this class"),
                                 QStringLiteral("Ready-made builds"));
    builds_picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    builds_picker_->setMinimumContentsLength(26);
    reset_ = make_button(QStringLiteral("Reset"), "quiet", QStringLiteral("Takes every point out of the plan"));
    points_row->addWidget(points_, 1);
    points_row->addWidget(builds_picker_);
    points_row->addWidget(reset_);
    page->addLayout(points_row);

    build_tree_row(page);

    message_ = make_page_label(QString(), QStringLiteral("talentMessage"));
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines from the start, so that a message of that length does not move the trees
    // when it comes or goes. With a line spacing of 16 this makes 34 pixels.
    message_->setMinimumHeight(2 * message_->fontMetrics().lineSpacing() + 2);
    page->addWidget(message_);
    // Takes the room of the trees while they are hidden; while they show, their stretch wins.
    page->addStretch(0);
    // Built last, which puts the card above the widgets made before it.
    build_tip();
}

void TalentPage::build_tree_row(QVBoxLayout* page) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    for (int tree = 0; tree < 3; ++tree) {
        auto* frame = new QFrame;
        // All three frames share this name, so one style rule covers them; the views inside are
        // numbered from 1 instead.
        frame->setObjectName(QStringLiteral("talentTree"));
        auto* inside = new QVBoxLayout(frame);
        inside->setContentsMargins(6, 6, 6, 6);
        inside->setSpacing(4);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(4, 0, 4, 0);
        tree_names_[tree] = make_page_label(QString(), QStringLiteral("talentTreeName"), false);
        tree_points_[tree] = make_page_label(QString(), QStringLiteral("talentTreePoints"), false);
        tree_points_[tree]->setTextInteractionFlags(Qt::NoTextInteraction);
        header->addWidget(tree_names_[tree]);
        header->addStretch(1);
        header->addWidget(tree_points_[tree]);
        inside->addLayout(header);
        auto* view = new TalentTreeView;
        view->setObjectName(QStringLiteral("talentTreeView%1").arg(tree + 1));
        // Only the talent's number is passed on, not the tree it was clicked in, so talent_clicked
        // has to find the talent by that number alone.
        view->click_callback = [this](int talent, bool right) { talent_clicked(talent, right); };
        view->hover_callback = [this](int talent) { show_tip(talent); };
        inside->addWidget(view, 1);
        views_[tree] = view;
        tree_frames_[tree] = frame;
        // Equal stretch shares the width evenly among the three trees; the side panel has a fixed
        // width and takes no part.
        row->addWidget(frame, 1);
    }

    side_ = new QFrame;
    side_->setObjectName(QStringLiteral("talentSide"));
    // A first value only: resizeEvent sets the width anew at each change of size.
    side_->setFixedWidth(side_width_narrow);
    auto* side = new QVBoxLayout(side_);
    side->setContentsMargins(10, 6, 10, 10);
    side->setSpacing(6);
    side->addWidget(make_page_label(QStringLiteral("Level by level"), QStringLiteral("talentTreeName"), false));
    order_ = new QListWidget;
    order_->setObjectName(QStringLiteral("talentOrder"));
    order_->setAccessibleName(QStringLiteral("Level by level"));
    // The list is there to be read: its rows cannot be selected, it takes no focus, and a row too
    // long ends in an ellipsis instead of bringing up a scroll bar.
    order_->setSelectionMode(QAbstractItemView::NoSelection);
    order_->setFocusPolicy(Qt::NoFocus);
    order_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    order_->setTextElideMode(Qt::ElideRight);
    // One line each: the list need not measure every row to lay them out.
    order_->setUniformItemSizes(true);
    side->addWidget(order_, 1);
    plan_name_ = new QLineEdit;
    plan_name_->setObjectName(QStringLiteral("talentPlanName"));
    plan_name_->setPlaceholderText(QStringLiteral("Plan name"));
    // The name box is also the validator's parent and so deletes it, because setValidator takes no
    // ownership.
    plan_name_->setValidator(new PlanNameLimit(plan_name_characters, plan_name_));
    plan_name_->setToolTip(QStringLiteral("The name the plan has in the game"));
    plan_name_->setAccessibleName(QStringLiteral("Plan name"));
    side->addWidget(plan_name_);
    copy_ = make_button(QStringLiteral("Copy as import text"), "quiet",
                        QStringLiteral("Copies the plan as one line of text that Class & Spec in the game can import"));
    side->addWidget(copy_);
    send_ =
        make_button(QStringLiteral("Send to game"), "talentSend",
                    QStringLiteral("Puts the plan where the game reads it. Corvane Hub never spends talent points."));
    side->addWidget(send_);
    row->addWidget(side_);
    // The row's stretch of 1 gives the trees all the height that the other rows leave.
    page->addLayout(row, 1);
}

void TalentPage::build_tip() {
    // A child of the page but in no layout, so it can lie over the trees, and its place has to be
    // set by hand.
    tip_ = new QFrame(this);
    tip_->setObjectName(QStringLiteral("talentTip"));
    tip_->setFixedWidth(tip_width);
    // Otherwise the card would take the mouse from the talent beneath it and end the hover that
    // brought it up.
    tip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(tip_);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    tip_name_ = make_tip_label("talentTipName");
    tip_rank_ = make_tip_label("talentTipRank");
    tip_needs_ = make_tip_label("talentTipNeeds");
    tip_note_ = make_tip_label("talentTipNote");
    tip_hint_ = make_tip_label("talentTipHint");
    for (QLabel* label : {tip_name_, tip_rank_, tip_needs_, tip_note_, tip_hint_})
        layout->addWidget(label);
    // A child made before its parent is shown would appear with it, so the card is hidden until
    // there is a talent to describe.
    tip_->hide();
}

void TalentPage::connect_widgets() {
    // currentIndexChanged is sent for changes made by code as well as by the user, which is why
    // start sets filling_ around its own pick.
    connect(game_picker_, &QComboBox::currentIndexChanged, this, [this](int index) { game_changed(index); });
    connect(class_picker_, &QComboBox::currentIndexChanged, this, [this](int index) { class_changed(index); });
    connect(character_picker_, &QComboBox::currentIndexChanged, this, [this](int index) { character_changed(index); });
    connect(level_picker_, &QComboBox::currentIndexChanged, this, [this](int index) { level_changed(index); });
    // activated comes only from the user's choice, and also when the same entry is picked again,
    // so a build can be filled in a second time after the points were changed.
    connect(builds_picker_, &QComboBox::activated, this, [this](int index) { ready_build_picked(index); });
    connect(reset_, &QPushButton::clicked, this, [this] { reset(); });
    connect(copy_, &QPushButton::clicked, this, [this] { copy_import_text(); });
    connect(send_, &QPushButton::clicked, this, [this] { send_to_game(); });
}

void TalentPage::start() {
    {
        // The old value comes back at the closing brace, so the flag covers only the pick of the
        // game and not the calls after it.
        const QScopedValueRollback<bool> filling(filling_, true);
        game_picker_->setCurrentIndex(game_);
    }
    fill_classes();
    set_class();
    // Runs without waiting for the files; the reader calls it again when a read brings a changed
    // list.
    show_characters();
    refresh_characters();
    show_welcome();
}

void TalentPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A page 1099 wide gets the panel of 236, and one of 1100 that of 284.
    side_->setFixedWidth(width() < wide_page ? side_width_narrow : side_width_wide);
    // The card's place was worked out for the old size.
    if (tip_->isVisible()) show_tip(0);
}

// Trees count from 0 here, while the views' object names count from 1: tree 0 is talentTreeView1.
// A number outside the range gives null, so the caller has to test for it.
TalentTreeView* TalentPage::tree_view(int tree) const {
    if (tree < 0 || tree >= static_cast<int>(views_.size())) return nullptr;
    return views_[static_cast<std::size_t>(tree)];
}

}  // namespace hubui
