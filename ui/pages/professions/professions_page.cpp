// The page object and its widget tree.

#include "ui/pages/professions/professions_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

#include "planners/professions/texts/prof_texts.h"
#include "ui/pages/common/page_label.h"
#include "ui/pages/professions/fit_table.h"
#include "ui/theme/tokens.h"

namespace hubui::prof {
namespace {

// Seconds with their fraction, the default for the page's clock when the options bring none.
double system_now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A caption above a field; a screen reader reads it as the field's name.
QLabel* caption(const QString& text, QWidget* field) {
    // The field must exist already, so the inputs are made before their captions.
    QLabel* label = make_page_label(text, QStringLiteral("cardPath"), false);
    label->setBuddy(field);
    field->setAccessibleName(text);
    return label;
}

// The validator belongs to the edit and goes with it. It lets unfinished text such as an empty box
// stand while typing, but editingFinished is held back until the text is a number from 1 to 300.
QLineEdit* skill_edit(const QString& object_name, const QString& text) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(object_name);
    edit->setValidator(new QIntValidator(1, 300, edit));
    edit->setMaxLength(3);
    edit->setFixedWidth(90);
    return edit;
}

// The columns not listed in `stretching` fit their contents.
FitTable* fit_table(const QString& object_name, const QString& title, const QStringList& columns,
                    const QList<int>& stretching) {
    auto* table = new FitTable;
    table->setObjectName(object_name);
    table->setAccessibleName(title);
    // The columns must exist before their resize modes are set below, as a mode can be set only
    // for a section the header has.
    table->setColumnCount(static_cast<int>(columns.size()));
    table->setHorizontalHeaderLabels(columns);
    for (int column = 0; column < columns.size(); ++column) {
        table->horizontalHeader()->setSectionResizeMode(
            column, stretching.contains(column) ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    return table;
}

}  // namespace

ProfessionsPage::ProfessionsPage(hub::Hub& hub, QWidget* parent) : ProfessionsPage(hub, {}, parent) {}

// The page is built in a fixed order: clocks and data first, then the widgets, which choose their
// first game and professions from the data, then the first fill and plan. Only options.now is
// moved from, so the other options can still be read in the body.
ProfessionsPage::ProfessionsPage(hub::Hub& hub, ProfessionsPageOptions options, QWidget* parent)
    : QWidget(parent),
      clock_(options.now ? std::move(options.now) : std::function<double()>(system_now)),
      hub_(hub),
      inputs_reader_([this](bool) { plan_inputs_read(); }),
      reader_([this](bool changed) { characters_read(changed); }) {
    // Looked up at each call and not copied, because the window can set can_read_hub only after
    // the page is made.
    reader_.set_can_read([this] { return !can_read_hub || can_read_hub(); });
    system_clock_ = lw::make_system_clock();
    // send_clock_ is a plain pointer, so the page owns the system clock it may point to; a clock
    // from the options stays the caller's.
    send_clock_ = options.send_clock != nullptr ? options.send_clock : system_clock_.get();
    loaded_ = load_profession_data(options.texts ? *options.texts : profession_texts_from_resources());
    build_page();
    // No character yet: the saved files are read once the page is shown, never here on the GUI thread.
    fill_characters(std::string());
    replan();
}

ProfessionsPage::~ProfessionsPage() = default;

// A request for plan inputs counts until its results are in, even if neither reader is busy at
// that moment.
bool ProfessionsPage::reading() const { return reader_.busy() || inputs_reader_.busy() || asking_inputs_; }

const std::vector<PageCharacter>& ProfessionsPage::characters() const {
    // A lasting empty list, so that a reference can be returned before the first read is in.
    static const std::vector<PageCharacter> none;
    return characters_ ? *characters_ : none;
}

void ProfessionsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hundreds of characters in large account files take longer than the window may stand still;
    // the list and the plan follow once they are read.
    read_characters_again();
}

// The inputs are connected last, since that needs the boxes of build_inputs and the send button of
// build_result_card.
void ProfessionsPage::build_page() {
    setObjectName(QStringLiteral("page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(12);
    layout->addWidget(make_page_label(QStringLiteral("Profession planner"), QStringLiteral("pageTitle")));
    layout->addWidget(make_page_label(qt(hub::profession_page_lead()), QStringLiteral("pageLead")));
    layout->addWidget(build_inputs());
    layout->addWidget(build_result_card());
    layout->addWidget(build_content());
    // Takes the spare height, so the cards stay together at the top of a tall window.
    layout->addStretch(1);
    connect_inputs();
}

// The widgets are made without a parent; the card adopts them through its layouts. The grid pairs
// a caption row with a field row, twice, with 6 px gaps in rows 2 and 5. The check boxes and the
// strategy text span all four columns.
QWidget* ProfessionsPage::build_inputs() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(18, 14, 18, 14);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(4);

    game_ = new QComboBox;
    game_->setObjectName(QStringLiteral("profGame"));
    character_ = new QComboBox;
    character_->setObjectName(QStringLiteral("profCharacter"));
    character_->setMinimumWidth(200);
    profession_ = new QComboBox;
    profession_->setObjectName(QStringLiteral("profProfession"));
    profession_->setMinimumWidth(170);
    start_ = skill_edit(QStringLiteral("profStart"), QStringLiteral("1"));
    goal_ = skill_edit(QStringLiteral("profGoal"), QStringLiteral("300"));
    strategy_ = new QComboBox;
    strategy_->setObjectName(QStringLiteral("profStrategy"));

    grid->addWidget(caption(QStringLiteral("Game"), game_), 0, 0);
    grid->addWidget(caption(QStringLiteral("Character"), character_), 0, 1);
    grid->addWidget(caption(QStringLiteral("Profession"), profession_), 0, 2);
    grid->addWidget(game_, 1, 0);
    grid->addWidget(character_, 1, 1);
    grid->addWidget(profession_, 1, 2);
    grid->setRowMinimumHeight(2, 6);
    grid->addWidget(caption(QStringLiteral("Start skill"), start_), 3, 0);
    grid->addWidget(caption(QStringLiteral("Goal skill"), goal_), 3, 1);
    grid->addWidget(caption(QStringLiteral("Plan"), strategy_), 3, 2);
    grid->addWidget(start_, 4, 0);
    grid->addWidget(goal_, 4, 1);
    grid->addWidget(strategy_, 4, 2);
    grid->setRowMinimumHeight(5, 6);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(20);
    others_ = new QCheckBox(QStringLiteral("Include my other characters"));
    others_->setObjectName(QStringLiteral("profOthers"));
    bank_ = new QCheckBox(QStringLiteral("Include bank"));
    bank_->setObjectName(QStringLiteral("profBank"));
    boxes->addWidget(others_);
    boxes->addWidget(bank_);
    boxes->addStretch(1);
    grid->addLayout(boxes, 6, 0, 1, 4);
    strategy_text_ = make_page_label(QString(), QStringLiteral("pageLead"));
    grid->addWidget(strategy_text_, 7, 0, 1, 4);
    // Column 3 holds no field and takes the spare width, which keeps the three field columns at
    // the left.
    grid->setColumnStretch(3, 1);

    // Each item shows a label and carries the game's plain name as its data, which selected_game
    // reads. The order matters: the next statement picks by position, 0 for "forever" and 1 for
    // "era".
    for (const char* game : {"forever", "era"})
        game_->addItem(qt(hub::profession_game_label(game)), QString::fromLatin1(game));
    // WoW Forever comes first, but a game without data would greet the player with nothing to plan.
    game_->setCurrentIndex(loaded_.data.count("forever") != 0 ? 0 : 1);
    // Filled once, from the game shown first: both games offer the same professions.
    profession_->addItem(QStringLiteral("Choose a profession"), QString());
    // current_data depends on the game box, so the game must be set before this. Without data for
    // that game the list keeps its first item only.
    if (const hub::ProfData* data = current_data()) {
        for (const std::string& name : data->order)
            profession_->addItem(qt(name), qt(name));
    }
    for (const char* strategy : {"cheapest", "fastest"})
        strategy_->addItem(qt(hub::strategy_label(strategy)), QString::fromLatin1(strategy));
    return card;
}

QWidget* ProfessionsPage::build_result_card() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(8);
    summary_heading_ = make_page_label(QString());
    // The @ names are replaced by the theme before Qt sees the style sheet, which could not read
    // them itself.
    summary_heading_->setStyleSheet(
        theme::expand_tokens(QStringLiteral("QLabel { @font.semi@ font-size: 15px; color: @heading@; }")));
    summary_lines_ = make_page_label(QString());
    layout->addWidget(summary_heading_);
    layout->addWidget(summary_lines_);

    auto* send_row = new QHBoxLayout;
    send_row->setSpacing(12);
    send_ = new QPushButton(qt(hub::send_to_game_label()));
    send_->setObjectName(QStringLiteral("profSend"));
    send_hint_ = make_page_label(QString(), QStringLiteral("pageLead"));
    // The button keeps its own width and the hint takes the rest; aligned to the top, the button
    // stays beside the first line of a hint that wraps.
    send_row->addWidget(send_, 0, Qt::AlignTop);
    send_row->addWidget(send_hint_, 1);
    layout->addLayout(send_row);
    send_result_ = make_page_label(QString(), QStringLiteral("result"));
    // Hidden explicitly, so it stays hidden when the card is shown, until something shows it.
    send_result_->hide();
    layout->addWidget(send_result_);
    return card;
}

// Everything below the result card sits in one widget, kept in content_, so it can be handled as a
// whole.
QWidget* ProfessionsPage::build_content() {
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("content"));
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Columns 1 and 2, the long texts, share the spare width and wrap; they are the ones that
    // decide the rows' heights. In the shopping list these are columns 0 and 6.
    steps_ = fit_table(
        QStringLiteral("profSteps"), QStringLiteral("Steps"),
        {QStringLiteral("Skill"), QStringLiteral("What to do"), QStringLiteral("Materials"), QStringLiteral("Cost")},
        {1, 2});
    shopping_ =
        fit_table(QStringLiteral("profShopping"), QStringLiteral("Shopping list"),
                  {QStringLiteral("Item"), QStringLiteral("Need"), QStringLiteral("Have"), QStringLiteral("Buy"),
                   QStringLiteral("Each"), QStringLiteral("Cost"), QStringLiteral("Where to get it")},
                  {0, 6});
    shopping_title_ = make_page_label(QStringLiteral("Shopping list"), QStringLiteral("cardTitle"));
    materials_total_ = make_page_label(QString());
    owned_note_ = make_page_label(QString(), QStringLiteral("pageLead"));
    price_note_ = make_page_label(QString(), QStringLiteral("pageLead"));
    planner_notes_ = make_page_label(QString(), QStringLiteral("pageLead"));
    layout->addWidget(make_page_label(QStringLiteral("Steps"), QStringLiteral("cardTitle")));
    layout->addWidget(steps_);
    layout->addSpacing(10);
    layout->addWidget(shopping_title_);
    layout->addWidget(shopping_);
    layout->addWidget(materials_total_);
    layout->addWidget(owned_note_);
    layout->addWidget(price_note_);
    layout->addWidget(planner_notes_);
    return content_;
}

// These signals come from the player's actions: setting an index, a check mark or a text from code
// does not emit them, so filling the inputs starts no plan by itself.
void ProfessionsPage::connect_inputs() {
    connect(game_, &QComboBox::activated, this, [this] {
        // The order matters: the character list must be the new game's before the start skill is
        // taken from the selection, and both must be settled before planning. The empty key asks
        // for no particular character.
        fill_characters(std::string());
        start_from_character();
        replan();
    });
    for (QComboBox* box : {character_, profession_}) {
        connect(box, &QComboBox::activated, this, [this] {
            // A new character or profession can change the start skill, so it is set before
            // planning. The inputs below plan without this step, which leaves a typed start skill
            // alone.
            start_from_character();
            replan();
        });
    }
    connect(strategy_, &QComboBox::activated, this, [this] { replan(); });
    for (QLineEdit* edit : {start_, goal_})
        connect(edit, &QLineEdit::editingFinished, this, [this] { replan(); });
    // The choice is kept in a member, which has to be set before the plan is made again.
    connect(others_, &QCheckBox::clicked, this, [this](bool on) {
        include_others_ = on;
        replan();
    });
    connect(bank_, &QCheckBox::clicked, this, [this](bool on) {
        include_bank_ = on;
        replan();
    });
    connect(send_, &QPushButton::clicked, this, [this] { send_to_game(); });
}

std::string ProfessionsPage::selected_game() const {
    // The answer while the game box is not made yet.
    if (game_ == nullptr) return "forever";
    return game_->currentData().toString().toStdString();
}

std::string ProfessionsPage::selected_profession() const {
    if (profession_ == nullptr) return {};
    return profession_->currentData().toString().toStdString();
}

// The item's data is an index into characters(), not the item's position in the box. An index
// outside the list gives null: with 5 characters, 0 to 4 are accepted, -1 and 5 are not. The
// pointer goes into the current list, so it must not be kept once a new list replaces it;
// selected_character_key gives a text that can be.
const PageCharacter* ProfessionsPage::selected_character() const {
    if (character_ == nullptr || character_->currentIndex() < 0) return nullptr;
    const int index = character_->currentData().toInt();
    const std::vector<PageCharacter>& all = characters();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return nullptr;
    return &all[static_cast<std::size_t>(index)];
}

std::string ProfessionsPage::selected_character_key() const {
    const PageCharacter* character = selected_character();
    return character != nullptr ? character_key(*character) : std::string();
}

// Null when the selected game has no data, so callers must test it. The pointer goes into loaded_
// and is not the caller's to free.
const hub::ProfData* ProfessionsPage::current_data() const {
    const auto found = loaded_.data.find(selected_game());
    return found != loaded_.data.end() ? &found->second : nullptr;
}

}  // namespace hubui::prof
