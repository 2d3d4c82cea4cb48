// What the talent page does when a picker changes or a tree is clicked, and how it shows the plan.

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>
#include <optional>

#include "hub/muster/muster_data.h"
#include "planners/talents/talent_texts.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/pages/talents/talent_tree_view.h"

namespace hubui {
namespace {

// Handlers turn picker changes and tree clicks into changes of one build, and update_view then
// draws the page from that build. A change of game or class goes through set_class, which puts a
// new build in place and points the tree views at it, while levels, clicks and ready-made builds
// alter the build that is there. Code that changes a picker holds filling_ true, so that the
// handlers checking it return at once. Character rows come from the last finished read and are
// laid out again by show_characters.
const char* const welcome_text =
    "Click a talent to add a rank. The list on the right shows which talent comes at which level.";

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Bad wins when both flags are set; with neither, the kind is plain.
void TalentPage::show_message(const std::string& text, bool bad, bool good) {
    message_->setText(text_of(text));
    message_->setProperty("kind", bad ? "bad" : (good ? "good" : "plain"));
    // The kind rules of the style sheet apply once the label is polished again.
    message_->style()->unpolish(message_);
    message_->style()->polish(message_);
}

// Without a build, update_view writes the reason into the message label itself, so no welcome text
// may follow it.
void TalentPage::show_welcome() {
    if (build_) {
        show_message(welcome_text, false, false);
    } else {
        update_view();
    }
}

// Keeps the planned class when the new game has it too and otherwise falls back to the game's
// first class. With no classes at all class_token_ stays as it was, so a later game that has that
// class selects it again.
void TalentPage::fill_classes() {
    const QScopedValueRollback<bool> filling(filling_, true);
    class_picker_->clear();
    const std::vector<const hub::TalentClass*> classes = data_.classes_of(game_);
    int selected = 0;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        class_picker_->addItem(text_of(classes[i]->name), text_of(classes[i]->token));
        if (classes[i]->token == class_token_) selected = static_cast<int>(i);
    }
    if (classes.empty()) return;
    class_picker_->setCurrentIndex(selected);
    class_token_ = classes[static_cast<std::size_t>(selected)]->token;
}

// Swaps in a new build for game_ and class_token_, carrying over only the level. Callers change
// those two fields first, and the points of the old build are gone afterwards.
void TalentPage::set_class() {
    const hub::TalentClass* talent_class = data_.find_class(game_, class_token_);
    if (talent_class == nullptr) {
        const std::vector<const hub::TalentClass*> classes = data_.classes_of(game_);
        if (!classes.empty()) {
            talent_class = classes.front();
            class_token_ = talent_class->token;
        }
    }
    if (talent_class == nullptr) {
        // A game without talents has no plan: the last game's trees must not stay on show as if
        // they were this one's.
        for (TalentTreeView* view : views_)
            view->set_build(nullptr, 0);
        // The level planned before stays for the next game that has talents.
        if (build_) kept_level_ = build_->level;
        // The views were given null above, so none of them still points at the build destroyed
        // here. The level is saved only when a build exists, so passing through such a game twice
        // does not lose it.
        build_.reset();
        show_tip(0);
        fill_levels();
        fill_builds();
        update_view();
        return;
    }
    const hub::TalentGame& game = data_.games[static_cast<std::size_t>(game_)];
    // The level comes from the current build, else from kept_level_, else from the game's maximum.
    // A plan at level 40 stores 40 on the way into a game without talents and starts at 40 again
    // on the way out.
    int kept_level = game.max_level;
    if (build_) {
        kept_level = build_->level;
    } else if (kept_level_ > 0) {
        kept_level = kept_level_;
    }
    auto fresh = std::make_unique<hub::TalentBuild>(talent_class, game);
    fresh->set_level(kept_level);
    // The views hold the build by pointer: they get the new one before the old one goes.
    for (int tree = 0; tree < 3; ++tree)
        views_[tree]->set_build(fresh.get(), tree);
    build_ = std::move(fresh);
    fill_levels();
    plan_name_->clear();
    show_tip(0);
    fill_builds();
    update_view();
}

// Each item carries its level as data, because the row number differs from it: with a first level
// of 10, row 0 is level 10 and row 5 is level 15. The std::max leaves at least one row even when
// the maximum lies below the first level.
void TalentPage::fill_levels() {
    const QScopedValueRollback<bool> filling(filling_, true);
    level_picker_->clear();
    if (!build_) return;
    const int last = std::max(build_->game.first_level, build_->game.max_level);
    for (int level = build_->game.first_level; level <= last; ++level)
        level_picker_->addItem(QStringLiteral("Level %1").arg(level), level);
    select_level_item();
}

void TalentPage::select_level_item() {
    if (!build_) return;
    const QScopedValueRollback<bool> filling(filling_, true);
    // A level that is not in the list gives -1, which leaves the picker with nothing selected.
    level_picker_->setCurrentIndex(level_picker_->findData(build_->level));
}

// An unknown token changes nothing, and neither does the class already planned, so picking it
// again keeps the points. Any other class starts a new build.
void TalentPage::choose_class(const std::string& token) {
    if (data_.find_class(game_, token) == nullptr) return;
    if (build_ && build_->talent_class->token == token && class_token_ == token) return;
    class_token_ = token;
    fill_classes();
    set_class();
    show_message(welcome_text, false, false);
}

void TalentPage::game_changed(int index) {
    if (filling_) return;
    // Index 1 is game 1; every other index, -1 included, counts as game 0.
    const int game = index == 1 ? 1 : 0;
    // The same game is passed over only while it has a build; without one the whole change runs
    // again.
    if (game == game_ && build_) return;
    game_ = game;
    {
        const QScopedValueRollback<bool> filling(filling_, true);
        // The picker already shows the game when the user chose it, but not when this is called
        // from code.
        game_picker_->setCurrentIndex(game_);
    }
    // Cleared before show_characters, which would otherwise look for the previous game's character
    // in the new list.
    chosen_character_ = 0;
    fill_classes();
    set_class();
    // The last read has every game's characters: the list changes at once, and a read checks
    // whether the files changed since.
    show_characters();
    refresh_characters();
    show_welcome();
}

void TalentPage::class_changed(int index) {
    if (filling_ || index < 0) return;
    choose_class(class_picker_->itemData(index).toString().toStdString());
}

// Row 0 stands for no character, so row 3 is characters_[2] and an index equal to the list's size
// is still valid.
void TalentPage::character_changed(int index) {
    if (filling_ || index < 0 || index > static_cast<int>(characters_.size())) return;
    chosen_character_ = index;
    {
        const QScopedValueRollback<bool> filling(filling_, true);
        character_picker_->setCurrentIndex(index);
    }
    // Choosing no character leaves the class, points and level as planned.
    if (index == 0) return;
    const TalentCharacter& chosen = characters_[static_cast<std::size_t>(index - 1)];
    // The class goes first, since choose_class may replace the build and set_level works on
    // whichever build is there. An empty class token or a level of 0 leaves that part of the plan
    // alone.
    if (!chosen.class_token.empty() && chosen.class_token != class_token_) choose_class(chosen.class_token);
    if (chosen.level > 0) set_level(chosen.level);
}

void TalentPage::level_changed(int index) {
    if (filling_ || index < 0) return;
    set_level(level_picker_->itemData(index).toInt());
}

void TalentPage::set_level(int level) {
    if (!build_) return;
    build_->set_level(level);
    // The picker is set from the build's own level, not from the argument, so the two agree
    // whatever the build made of the request.
    select_level_item();
    update_view();
}

void TalentPage::reset() {
    if (!build_) return;
    build_->clear();
    // Otherwise the title that load_build put there would stay on a plan without points.
    plan_name_->clear();
    show_message("Every point taken out. Click a talent to start again.", false, false);
    update_view();
}

// The view is drawn at once from the build; the character list follows when the worker is done.
void TalentPage::reload() {
    refresh_characters();
    update_view();
}

bool TalentPage::reading() const { return reader_->busy(); }

void TalentPage::refresh_characters() {
    const std::shared_ptr<const hub::GameScan> scan = hub_.scan();
    lw::IFileSystem* fs = hub_.setup.fs;
    // Every game's characters at once: a change of game needs no read, and the signature covers
    // exactly the files this reads.
    reader_->read(fs, hub::muster_installs(scan->games), [fs, scan] { return talent_characters(fs, *scan); });
}

void TalentPage::show_characters() {
    std::optional<TalentCharacter> remembered;
    // A copy is taken because characters_ is replaced below, and row numbers may shift: with the
    // second of two chosen and a new one read in ahead of them, the choice moves from 2 to 3.
    if (chosen_character_ > 0 && chosen_character_ <= static_cast<int>(characters_.size()))
        remembered = characters_[static_cast<std::size_t>(chosen_character_ - 1)];
    const std::shared_ptr<const std::vector<TalentCharacter>> read = reader_->result();
    // While there is no result, the list is empty and the picker says that no character is saved.
    characters_ = read ? talent_characters_of_game(*read, game_) : std::vector<TalentCharacter>();
    chosen_character_ = 0;
    for (std::size_t i = 0; remembered && i < characters_.size(); ++i) {
        if (characters_[i].same_character(*remembered)) {
            chosen_character_ = static_cast<int>(i + 1);
            break;
        }
    }
    // Selecting the row under the guard keeps character_changed from setting the class and level
    // over the user's plan.
    const QScopedValueRollback<bool> filling(filling_, true);
    character_picker_->clear();
    character_picker_->addItem(characters_.empty() ? QStringLiteral("No saved character")
                                                   : QStringLiteral("No character"));
    for (const TalentCharacter& character : characters_)
        character_picker_->addItem(text_of(talent_character_item_text(character)));
    character_picker_->setCurrentIndex(chosen_character_);
}

void TalentPage::fill_builds() {
    const QScopedValueRollback<bool> filling(filling_, true);
    builds_picker_->clear();
    if (!build_) {
        builds_picker_->setEnabled(false);
        return;
    }
    const hub::TalentClass& talent_class = *build_->talent_class;
    // Row 0 is only a prompt without a build id, which is why ready_build_picked ignores index 0.
    builds_picker_->addItem(talent_class.builds.empty() ? QStringLiteral("No ready-made build for this class yet")
                                                        : QStringLiteral("Start from a ready-made build"));
    const QFontMetrics metrics(builds_picker_->font());
    int widest = 0;
    // Builds are grouped by main tree, in tree order; one whose main_tree is outside 0 to 2 is not
    // listed.
    for (int tree = 0; tree < 3; ++tree) {
        for (const hub::ReadyBuild& ready : talent_class.builds) {
            if (ready.main_tree != tree) continue;
            const QString label = text_of(hub::ready_build_label(talent_class, ready));
            builds_picker_->addItem(label, text_of(ready.id));
            const QString tip = ready.description.empty() ? label : text_of(ready.description);
            builds_picker_->setItemData(builds_picker_->count() - 1, tip, Qt::ToolTipRole);
            widest = std::max(widest, metrics.horizontalAdvance(label));
        }
    }
    builds_picker_->setEnabled(!talent_class.builds.empty());
    // Widens only the drop-down list, so long labels fit while the closed picker keeps its size: a
    // widest label of 300 pixels gives 340.
    builds_picker_->view()->setMinimumWidth(widest + 40);
    builds_picker_->setCurrentIndex(0);
}

void TalentPage::ready_build_picked(int index) {
    if (filling_ || index <= 0) return;
    load_build(builds_picker_->itemData(index).toString().toStdString());
}

void TalentPage::load_build(const std::string& build_id) {
    if (!build_) return;
    const hub::ReadyBuild* ready = build_->talent_class->find_build(build_id);
    if (ready == nullptr) return;
    const hub::TalentOutcome outcome = build_->load_build(*ready);
    // A refused build leaves the plan name alone and shows the reason instead.
    if (outcome.code != 0) {
        show_message(hub::talent_refusal_text(*build_, outcome), true, false);
    } else {
        plan_name_->setText(text_of(ready->title));
        show_message(hub::ready_build_loaded_text(*ready), false, false);
    }
    // Loading can change the build's level, so the picker is matched to it after either outcome.
    select_level_item();
    {
        const QScopedValueRollback<bool> filling(filling_, true);
        // Back to the prompt, under the guard so that this does not count as another pick.
        builds_picker_->setCurrentIndex(0);
    }
    update_view();
}

void TalentPage::talent_clicked(int talent, bool right_button) {
    if (!build_) return;
    const hub::TalentOutcome outcome = right_button ? build_->remove_point(talent) : build_->add_point(talent);
    if (outcome.code != 0) {
        show_message(hub::talent_refusal_text(*build_, outcome), true, false);
    } else {
        // Both texts are made after the change, so they see the build with the point already added
        // or removed.
        show_message(right_button ? hub::point_removed_text(*build_, talent) : hub::point_added_text(*build_, talent),
                     false, false);
    }
    update_view();
    // update_view does not touch the hover card, whose text would otherwise still describe the
    // build before the click.
    if (tip_->isVisible()) show_tip(tip_talent_);
}

void TalentPage::show_plan_widgets(bool shown) {
    for (QFrame* frame : tree_frames_)
        frame->setVisible(shown);
    side_->setVisible(shown);
    builds_picker_->setVisible(shown);
    reset_->setVisible(shown);
    // The level picker stays in its place and is only disabled, unlike the widgets hidden above.
    level_picker_->setEnabled(shown);
}

void TalentPage::update_view() {
    show_plan_widgets(build_ != nullptr);
    if (!build_) {
        points_->clear();
        order_->clear();
        std::string why;
        // Two cases have no build: the talent data failed to load, or it loaded and this game has
        // no talents in it.
        if (!data_.ok) {
            why = data_.error.empty() ? "The talent data could not be read." : data_.error;
        } else {
            why = hub::no_talent_data_text(game_);
        }
        show_message(why, true, false);
        return;
    }
    points_->setText(text_of(hub::points_status_text(*build_)));
    const hub::TalentClass& talent_class = *build_->talent_class;
    for (int tree = 0; tree < 3; ++tree) {
        // A class may list fewer than three trees; the name of a missing one is left blank.
        const bool known = tree < static_cast<int>(talent_class.trees.size());
        tree_names_[tree]->setText(known ? text_of(talent_class.trees[static_cast<std::size_t>(tree)].name)
                                         : QString());
        tree_points_[tree]->setText(QString::number(build_->points_in_tree(tree)));
        views_[tree]->update();
    }
    // A click changes a row or two at the end: the rows that stay keep their items, so the list
    // does not lay out every row again.
    const std::vector<hub::TalentOrderEntry> order = build_->order();
    while (order_->count() > static_cast<int>(order.size()))
        delete order_->takeItem(order_->count() - 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const QString row = text_of(hub::order_row_text(*build_, order[i]));
        QListWidgetItem* item = order_->item(static_cast<int>(i));
        // Constructing the item with the list appends it, and since rows are filled in order it
        // lands at row i.
        if (item == nullptr) item = new QListWidgetItem(order_);
        if (item->text() == row) continue;
        item->setText(row);
        item->setToolTip(row);
    }
    order_->scrollToBottom();
}

}  // namespace hubui
