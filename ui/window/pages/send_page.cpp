/*
 * Builds the page that sends a leveling, talent or profession plan to the game and lists the plans
 * already there. The constructor prepares the reader and the clock, lays out the two cards,
 * connects the signals and only then sets the first state through the same methods that later
 * changes use. Each kind of plan has a panel of its own in the first card, above a shared summary,
 * send button and result box. User changes run through the handlers in wire, several of which
 * stand still while filling_ is set, so that code can fill the pickers without setting them off.
 */
#include "ui/window/pages/send_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

#include "ui/theme/tokens.h"
#include "ui/window/page_frame.h"

namespace hubui {
namespace {

// The size hint follows 14 characters instead of the longest item, so a long guide or character
// name cannot force the page wider. The expanding policy then lets the picker take whatever its
// column offers.
QComboBox* make_picker(QWidget* parent, const char* object_name) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(QString::fromLatin1(object_name));
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(14);
    picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return picker;
}

// Every grid of the page lines its fields up on one first column, wide enough for the longest
// name beside a field.
QGridLayout* make_form_grid(QWidget* page) {
    // Made without a parent: the caller has to hand the grid to addLayout or setLayout, which
    // takes ownership.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Callers pass the page itself, not a panel, so each grid measures with the same font. If the
    // text is 70 pixels wide, the column gets at least 78. A longer field name added later would
    // widen only its own grid and break the line-up, so this string has to change with it.
    grid->setColumnMinimumWidth(0, page->fontMetrics().horizontalAdvance(QStringLiteral("Goal (skill)")) + 8);
    grid->setColumnStretch(1, 1);
    return grid;
}

// The name beside a field is its buddy and the field's accessible name, so a screen reader reads
// the two together.
void add_field(QGridLayout* grid, int row, const QString& name, QWidget* field, QWidget* parent) {
    QLabel* label = make_label(name, parent);
    label->setBuddy(field);
    field->setAccessibleName(name);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

// Several labels share this object name, so it cannot be used to find one of them.
QLabel* make_lead(const QString& text, QWidget* parent) {
    QLabel* label = make_label(text, parent);
    label->setObjectName(QStringLiteral("pageLead"));
    return label;
}

// The stretch after the button keeps it at its own width on the left. The row has no owner until
// it is added to a layout.
QHBoxLayout* button_row(QPushButton* button) {
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    return row;
}

// Returns the frame and hands its layout back through the reference, overwriting what the pointer
// held. The title is already the first item, so callers append below it, and they add the card to
// the page themselves.
QFrame* make_card(QWidget* parent, const QString& title, QVBoxLayout*& layout) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("card"));
    layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(8);
    QLabel* title_label = make_label(title, card);
    title_label->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(title_label);
    return card;
}

}  // namespace

// A clock passed in stays the caller's and must outlive the page; for a null one the page makes a
// system clock and owns it. The file system is likewise kept as a plain pointer.
SendPage::SendPage(lw::IFileSystem* fs, std::string data_folder, lw::IClock* clock, QWidget* parent)
    : QWidget(parent),
      fs_(fs),
      data_folder_(std::move(data_folder)),
      reader_([this](bool changed) { characters_read(changed); }) {
    // The member is looked up at each question, not copied here, so can_read_hub may be set after
    // construction. While it is unset, reading is allowed.
    reader_.set_can_read([this] { return !can_read_hub || can_read_hub(); });
    if (clock == nullptr) own_clock_ = lw::make_system_clock();
    clock_ = clock != nullptr ? clock : own_clock_.get();

    QVBoxLayout* layout = make_page(this, QStringLiteral("Send to game"),
                                    QStringLiteral("Send a plan from Corvane Hub into the game. Plans show up in the "
                                                   "game the next time you log in or type /reload."));
    attention_ = make_label(QStringLiteral("Corvane Hub has not found Classic or WoW Forever on this computer. Choose "
                                           "your World of Warcraft folder on the Your game page, then come back."),
                            this);
    attention_->setObjectName(QStringLiteral("attention"));
    attention_->hide();
    layout->addWidget(attention_);
    build_send_card(layout);
    build_plans_card(layout);
    layout->addStretch(1);

    // The selectors go by object name. sendResult, for one, is set in build_send_card, and
    // renaming it there would lose the style without any error.
    setStyleSheet(theme::expand_tokens(
        QStringLiteral("QLabel#sendRowTitle { @font.semi@ color: @text@; }"
                       "QFrame#sendRow { border: none; border-top: @line@px solid @hairline@; }"
                       "QFrame#sendResult { background: @cardFill@; border: @line@px solid @hairline@; "
                       "border-radius: @r.card@px; }")));

    // Must follow both build calls, since it uses the widgets they make. Coming after them also
    // means that the items added while building set off no handlers, which is why the calls below
    // set the first state explicitly.
    wire();
    set_open_talent_planner({});
    update_send_button();
    set_installs({});
}

SendPage::~SendPage() = default;

// Lays the card out from top to bottom: shared choices, one panel per kind of plan, summary, send
// button, result. Each panel is a widget of its own, so a kind's fields can be shown or hidden
// together.
void SendPage::build_send_card(QVBoxLayout* page) {
    QVBoxLayout* card = nullptr;
    send_card_ = make_card(this, QStringLiteral("Send a plan"), card);

    QGridLayout* choices = make_form_grid(this);
    game_ = make_picker(send_card_, "sendGame");
    add_field(choices, 0, QStringLiteral("Game"), game_, send_card_);
    character_ = make_picker(send_card_, "sendCharacter");
    character_->setEditable(true);
    // Without this, pressing Enter would add the typed name to the list as if it were one of the
    // saved characters.
    character_->setInsertPolicy(QComboBox::NoInsert);
    // No length limit on the field: it would cut a long "Name (Realm)" picked from the list, which
    // then named no saved character. A typed name over the limit is refused instead.
    character_->lineEdit()->setPlaceholderText(QStringLiteral("Name or Name-Realm"));
    add_field(choices, 1, QStringLiteral("Character"), character_, send_card_);
    // In an editable combo box the inner text field takes the keyboard, and add_field named only
    // the box. This has to come after add_field, which sets the name copied here.
    character_->lineEdit()->setAccessibleName(character_->accessibleName());
    choices->addWidget(
        make_lead(QStringLiteral("Pick one of your characters, or type a name (Name, or Name-Realm)."), send_card_), 2,
        1);
    kind_ = make_picker(send_card_, "sendType");
    // These items carry no data, so a kind is known by its position: 0 leveling, 1 talent, 2
    // profession. A new kind belongs at the end, or code that goes by the index has to change too.
    kind_->addItems(
        {QStringLiteral("Leveling plan"), QStringLiteral("Talent plan"), QStringLiteral("Profession plan")});
    add_field(choices, 3, QStringLiteral("Plan"), kind_, send_card_);
    card->addLayout(choices);

    leveling_panel_ = new QWidget(send_card_);
    QGridLayout* leveling = make_form_grid(this);
    leveling_panel_->setLayout(leveling);
    guide_ = make_picker(leveling_panel_, "sendGuide");
    guide_->setMaxVisibleItems(18);
    add_field(leveling, 0, QStringLiteral("Guide"), guide_, leveling_panel_);
    guide_note_ = make_lead(QString(), leveling_panel_);
    leveling->addWidget(guide_note_, 1, 1);
    card->addWidget(leveling_panel_);

    talent_panel_ = new QWidget(send_card_);
    auto* talent = new QVBoxLayout(talent_panel_);
    talent->setContentsMargins(0, 0, 0, 0);
    talent->setSpacing(8);
    talent_note_ = make_lead(QString(), talent_panel_);
    talent->addWidget(talent_note_);
    talent_button_ = new QPushButton(QStringLiteral("Open the Talent planner"), talent_panel_);
    talent_button_->setObjectName(QStringLiteral("sendOpenTalents"));
    talent->addLayout(button_row(talent_button_));
    card->addWidget(talent_panel_);

    profession_panel_ = new QWidget(send_card_);
    QGridLayout* prof = make_form_grid(this);
    profession_panel_->setLayout(prof);
    profession_ = make_picker(profession_panel_, "sendProfession");
    for (const std::string& name : hub::profession_names())
        profession_->addItem(QString::fromStdString(name));
    add_field(prof, 0, QStringLiteral("Profession"), profession_, profession_panel_);
    strategy_ = make_picker(profession_panel_, "sendStrategy");
    // The second argument is a key kept as item data, apart from the words shown, so the wording
    // can change without changing the key. The start picker below works the same way.
    strategy_->addItem(QStringLiteral("Cheapest: the fewest gold"), QStringLiteral("cheapest"));
    strategy_->addItem(QStringLiteral("Fastest: the fewest crafts and trips"), QStringLiteral("fastest"));
    add_field(prof, 1, QStringLiteral("Recipes"), strategy_, profession_panel_);
    from_ = make_picker(profession_panel_, "sendFrom");
    from_->addItem(QStringLiteral("From the character's skill now"), QStringLiteral("current"));
    from_->addItem(QStringLiteral("From scratch (skill 1)"), QStringLiteral("scratch"));
    add_field(prof, 2, QStringLiteral("Start"), from_, profession_panel_);
    goal_ = new QSpinBox(profession_panel_);
    goal_->setObjectName(QStringLiteral("sendGoal"));
    // The range has to come before the value: a new spin box ends at 99, so setting 300 first
    // would leave 99.
    goal_->setRange(1, 300);
    goal_->setValue(300);
    goal_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Leaves room for four digits although the highest goal has three. If the digits measure 32
    // pixels, the box is at least 72 wide, and the fixed policy keeps it from growing with the
    // column.
    goal_->setMinimumWidth(goal_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
    goal_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    add_field(prof, 3, QStringLiteral("Goal (skill)"), goal_, profession_panel_);
    // The box's own text field takes the keyboard: it is read out under the box's name.
    if (auto* edit = goal_->findChild<QLineEdit*>()) edit->setAccessibleName(goal_->accessibleName());
    // The field stays its own size at the start of its column instead of spreading over it.
    prof->setAlignment(goal_, Qt::AlignLeft);
    had_ = make_lead(QString(), profession_panel_);
    had_->hide();
    prof->addWidget(had_, 4, 1);
    prof->addWidget(
        make_lead(QStringLiteral("The game sets this profession's plan on its Professions page after login and works "
                                 "out the crafts from the character's own skill. Nothing is made or bought for you. "
                                 "The goal is kept with the plan; in this version the game's profession guide does "
                                 "not stop at it yet."),
                  profession_panel_),
        5, 1);
    profession_button_ = new QPushButton(QStringLiteral("Open the Profession planner"), profession_panel_);
    profession_button_->setObjectName(QStringLiteral("quiet"));
    profession_button_->hide();
    prof->addLayout(button_row(profession_button_), 6, 1);
    card->addWidget(profession_panel_);

    summary_ = make_label(QString(), send_card_);
    summary_->setObjectName(QStringLiteral("sendSummary"));
    card->addWidget(summary_);
    send_ = new QPushButton(QStringLiteral("Send this guide"), send_card_);
    send_->setObjectName(QStringLiteral("sendButton"));
    card->addLayout(button_row(send_));

    result_ = new QFrame(send_card_);
    result_->setObjectName(QStringLiteral("sendResult"));
    auto* result = new QVBoxLayout(result_);
    result->setContentsMargins(12, 10, 12, 10);
    result->setSpacing(4);
    outcome_ = make_label(QString(), result_);
    outcome_->setObjectName(QStringLiteral("good"));
    result->addWidget(outcome_);
    details_ = make_label(QString(), result_);
    // Hidden separately from the frame around it, so showing result_ alone brings up the outcome
    // without an empty line of details. To show details, both have to be made visible.
    details_->hide();
    result->addWidget(details_);
    result_->hide();
    card->addWidget(result_);

    page->addWidget(send_card_);
}

void SendPage::build_plans_card(QVBoxLayout* page) {
    QVBoxLayout* card = nullptr;
    plans_card_ = make_card(this, QStringLiteral("In the game now"), card);
    list_lead_ = make_lead(QString(), plans_card_);
    card->addWidget(list_lead_);
    // The rows get a layout of their own, so they can be cleared and rebuilt without touching the
    // lead above or the labels below.
    rows_box_ = new QVBoxLayout;
    rows_box_->setContentsMargins(0, 0, 0, 0);
    rows_box_->setSpacing(0);
    card->addLayout(rows_box_);
    empty_ = make_label(QStringLiteral("No plans in this game's plan file yet."), plans_card_);
    card->addWidget(empty_);
    card->addWidget(
        make_lead(QStringLiteral("Plans show up in the game the next time you log in or type /reload."), plans_card_));
    page->addWidget(plans_card_);
}

// To be called once, as a second call would double each connection. The handlers for kind_ and
// goal_ do not look at filling_, so code that changes those two sets them off even while it is
// set.
void SendPage::wire() {
    connect(game_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) rebuild_rows();
    });
    // Fires for a picked character and for each typed letter alike, so the last outcome goes as
    // soon as the name differs from the one it was about.
    connect(character_, &QComboBox::currentTextChanged, this, [this] {
        if (filling_) return;
        clear_outcome();
        show_had_text();
    });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
        clear_outcome();
        update_send_button();
    });
    for (QComboBox* picker : {guide_, profession_, strategy_, from_}) {
        connect(picker, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) update_summary();
        });
    }
    // After the summary's connection: the had-text ends with the summary again, now for the
    // profession chosen.
    connect(profession_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) show_had_text();
    });
    // Runs on each change, also while typing: entering 150 reports 1, 15 and 150 in turn, and the
    // summary follows each.
    connect(goal_, &QSpinBox::valueChanged, this, [this] { update_summary(); });
    connect(send_, &QPushButton::clicked, this, [this] { send_clicked(); });
    // The hook is read when the button is pressed, so it can be set or replaced after wire has
    // run. Calling an empty std::function would throw, hence the test; the profession button does
    // the same.
    connect(talent_button_, &QPushButton::clicked, this, [this] {
        if (open_talent_planner_) open_talent_planner_();
    });
    connect(profession_button_, &QPushButton::clicked, this, [this] {
        if (open_profession_planner_) open_profession_planner_();
    });
}

// Can be called again at any time: the note is built afresh, so the sentence about the absent
// planner goes once a real hook is set. After the move only the member may be tested, because the
// parameter's content is no longer defined.
void SendPage::set_open_talent_planner(std::function<void()> hook) {
    open_talent_planner_ = std::move(hook);
    talent_button_->setVisible(static_cast<bool>(open_talent_planner_));
    QString note = QStringLiteral(
        "Talent plans are made on the Talent planner page: build one there and press its Send to game button. It "
        "then shows in the list below.");
    if (!open_talent_planner_)
        note += QStringLiteral(" The Talent planner page is not part of this build of Corvane Hub yet.");
    talent_note_->setText(note);
}

}  // namespace hubui
