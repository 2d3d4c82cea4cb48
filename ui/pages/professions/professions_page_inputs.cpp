// The character list, the inputs as read, and planning again at every change.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "hub/muster/muster_data.h"
#include "planners/professions/character_profession.h"
#include "planners/professions/inputs/owned_items.h"
#include "planners/professions/planner/plan_for_hub.h"
#include "planners/professions/texts/prof_texts.h"
#include "ui/pages/professions/professions_page.h"

namespace hubui::prof {
namespace {

// Typed skills are held inside these two bounds: 0 and -5 both become 1, and 999 becomes 300.
constexpr int lowest_skill = 1;
constexpr int highest_skill = 300;

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Only a whole number that fills the trimmed text counts. An empty box, "12a" and "+5" all give
// the fallback, since from_chars takes no plus sign and the parse has to stop exactly at the end
// of the text.
int read_skill_input(const QLineEdit& edit, int fallback) {
    const std::string text = edit.text().trimmed().toStdString();
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars runs past all the digits even when the number overflows, so a very long number
    // still has stop equal to end and falls through to the range test below.
    if (text.empty() || error == std::errc::invalid_argument || stop != end) return fallback;
    // A number too long for the type is far out of range all the same.
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? lowest_skill : highest_skill;
    // The clamp works on the long long, so the cast to int has only 1 to 300 to deal with.
    return static_cast<int>(std::clamp<long long>(value, lowest_skill, highest_skill));
}

// The read holds the scan through its shared pointer, so the scan lives until the read is done
// even if the hub lets go of it. The file system is a plain pointer and has to outlive the read.
void ProfessionsPage::read_characters_again() {
    const std::shared_ptr<const hub::GameScan> scan = hub_.scan();
    lw::IFileSystem* fs = hub_.setup.fs;
    // The signature covers the account files of every flavour of the scan: the ones the read reads.
    reader_.read(fs, hub::muster_installs(scan->games), [fs, scan] { return read_page_characters(fs, *scan); });
}

// With changed false the list and the picker stay as they are, but the kept prices and character
// data are given up either way, so replan asks for both again.
void ProfessionsPage::characters_read(bool changed) {
    if (changed) {
        // The character chosen now, also one chosen while the files were read.
        const std::string key = selected_character_key();
        // The key has to be taken before this swap: the picker's items carry indexes into the old
        // list, which mean nothing in the new one.
        characters_ = reader_.result();
        // The copy of the last list's characters goes with it.
        same_side_.clear();
        // With no list noted, the emptied copy cannot pass for the new list's in same_side_of.
        same_side_list_.reset();
        fill_characters(key);
    }
    // What the game saved since the last show, and the prices kept since, count in the next plan:
    // the character's recipes live in files the signature does not cover.
    price_key_.clear();
    // A request's price key holds at least the "|", and a character's planner key does too, so an
    // empty kept key matches neither and forces a read.
    planner_key_.clear();
    replan();
}

// Row 0 stands for no character and carries -1; row i + 1 carries an index into characters(), not
// its own position. With shown_ holding 2 and 5, row 2 carries 5. A preferred key that is empty or
// not among the shown characters leaves row 0 chosen; if several match, the last one wins.
void ProfessionsPage::fill_characters(const std::string& preferred_key) {
    // While this is set replan returns at once, so nothing is planned from a half-filled picker.
    filling_ = true;
    shown_ = characters_of_flavor(characters(),
                                  selected_game() == "forever" ? lw::Flavor::forever : lw::Flavor::classic_era);
    {
        // Clearing the picker and adding its first item change the current index by themselves;
        // blocked, these changes reach no slot.
        const QSignalBlocker quiet(character_);
        character_->clear();
        character_->addItem(qt(hub::no_character_item_text()), -1);
        const std::vector<std::string> texts = character_item_texts(characters(), shown_);
        int chosen = 0;
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            const int index = shown_[i];
            character_->addItem(qt(texts[i]), index);
            if (!preferred_key.empty() && character_key(characters()[static_cast<std::size_t>(index)]) == preferred_key)
                chosen = static_cast<int>(i) + 1;
        }
        character_->setCurrentIndex(chosen);
    }
    filling_ = false;
}

// The start falls back to 1 without a character, without a record of the profession, or with a
// saved skill below 1.
void ProfessionsPage::start_from_character() {
    int start = lowest_skill;
    if (const PageCharacter* character = selected_character()) {
        const std::optional<hub::CharacterProfession> found =
            hub::character_profession(character->record, selected_profession());
        // Compared in 64 bits before the cast, so a saved skill of any size ends at 300 at most.
        if (found && found->skill >= 1) start = static_cast<int>(std::min<std::int64_t>(found->skill, highest_skill));
    }
    start_->setText(QString::number(start));
}

// Plans from what the widgets hold now. When prices or character data for these inputs are not in
// yet, it leaves after asking for them, and plan_inputs_read calls it again once they have come.
void ProfessionsPage::replan() {
    if (filling_) return;
    send_result_->hide();
    const hub::ProfData* data = current_data();
    const PageCharacter* character = selected_character();
    const std::string profession = selected_profession();

    const int start = read_skill_input(*start_, lowest_skill);
    const int goal = read_skill_input(*goal_, highest_skill);
    // Written back so that the boxes show the numbers planned with: "abc" as the start turns into
    // 1, and 500 as the goal turns into 300. A goal below the start is passed on as it is.
    start_->setText(QString::number(start));
    goal_->setText(QString::number(goal));

    const std::string strategy = strategy_->currentData().toString().toStdString();
    strategy_text_->setText(qt(hub::strategy_label(strategy) + ": " + hub::strategy_description(strategy)));

    others_->setEnabled(character != nullptr);
    bank_->setEnabled(character != nullptr);
    // Inputs are asked for only when a plan can be made of them; without game data or a profession
    // the branches further down set a message instead.
    if (data != nullptr && !profession.empty() && !plan_inputs_ready(character, profession)) {
        // The plan on show is of other inputs: it stays until these are in, but is not sent.
        send_->setEnabled(false);
        return;
    }

    const std::vector<hub::CharacterRecord>& same_side = same_side_of(character);
    // Kept in a member because show_result needs it for the note on owned items.
    same_side_count_ = hub::count_same_side_characters(same_side, character != nullptr ? &character->record : nullptr);

    if (data == nullptr) {
        plan_ = hub::ProfHubPlan();
        plan_.message = missing_data_text(loaded_, selected_game());
    } else if (profession.empty()) {
        // Replaced whole, so that nothing of the last plan stays beside the message.
        plan_ = hub::ProfHubPlan();
        plan_.message = hub::choose_profession_text();
    } else {
        plan_ = plan_inputs(*data, character, start, goal, strategy, same_side);
    }
    show_result();
    update_send_hint();
}

// Gives the records of the characters in the same install and flavour, the given one included. The
// reference is to the page's own copy, so it holds only until a call for another game or a new
// list rebuilds it.
const std::vector<hub::CharacterRecord>& ProfessionsPage::same_side_of(const PageCharacter* character) {
    static const std::vector<hub::CharacterRecord> none;
    if (character == nullptr) return none;
    std::string key = character->install_folder + "|" + character->flavour.folder;
    // Thousands of records: copied once per list and game, not at every change of the strategy.
    if (same_side_list_ == characters_ && key == same_side_key_) return same_side_;
    same_side_.clear();
    for (const PageCharacter& other : characters()) {
        if (other.flavour.flavor == character->flavour.flavor && other.install_folder == character->install_folder)
            same_side_.push_back(other.record);
    }
    same_side_list_ = characters_;
    same_side_key_ = std::move(key);
    return same_side_;
}

// Says whether the kept inputs fit the current choice, and starts a read if they do not. Prices
// are kept by game and faction, character data by character and profession, so picking another
// profession reads the character data again but not the prices.
bool ProfessionsPage::plan_inputs_ready(const PageCharacter* character, const std::string& profession) {
    PlanInputsRequest request;
    request.game = selected_game();
    request.faction = character != nullptr ? character->record.faction : std::string();
    request.price_key = request.game + "|" + request.faction;
    // Without a character this key stays empty and only prices can be wanted.
    if (character != nullptr) request.planner_key = character_key(*character) + "|" + profession;
    request.want_prices = request.price_key != price_key_;
    request.want_character = character != nullptr && request.planner_key != planner_key_;
    if (!request.want_prices && !request.want_character) return true;
    // The same inputs are already on their way: a change of the strategy or the goal meanwhile
    // must not start a second read.
    if (asking_inputs_ && asked_price_key_ == request.price_key && asked_planner_key_ == request.planner_key)
        return false;
    if (request.want_prices) {
        request.data_folder = hub_.setup.data_folder;
        request.auction_inputs = hub_.auction_inputs();
        request.now = clock_();
    }
    if (request.want_character) {
        // The request takes the values themselves and no pointer to the character, whose list
        // characters_read may replace while the read runs.
        request.flavour = character->flavour;
        request.character = character->record;
        request.profession = profession;
    }
    asking_inputs_ = true;
    // Copied before the request is moved into the read. plan_inputs_read compares these keys with
    // the answer's to tell whether it is for the latest question.
    asked_price_key_ = request.price_key;
    asked_planner_key_ = request.planner_key;
    lw::IFileSystem* fs = hub_.setup.fs;
    // Kept prices and per-character files lie outside the account files' signature: always read.
    inputs_reader_.read(
        fs, hub::muster_installs(hub_.scan()->games),
        [fs, request = std::move(request)] { return read_plan_inputs(*fs, request); }, true);
    return false;
}

void ProfessionsPage::plan_inputs_read() {
    const std::shared_ptr<const PlanInputsRead> read = inputs_reader_.result();
    if (!read) return;
    // Each half is stored with its own key, also when the answer is for older inputs. The kept
    // keys thus tell what is held, and the next replan asks only for what differs.
    if (read->prices) {
        prices_ = *read->prices;
        price_key_ = read->price_key;
        ++price_reads_;
    }
    if (read->character) {
        planner_character_ = *read->character;
        planner_key_ = read->planner_key;
        ++character_reads_;
    }
    // Asked for other inputs meanwhile: that read waits in the reader, and the plan follows it.
    if (read->price_key != asked_price_key_ || read->planner_key != asked_planner_key_) return;
    // Cleared before replan, which would otherwise take a read that is needed again for the one
    // just finished.
    asking_inputs_ = false;
    replan();
}

hub::ProfHubPlan ProfessionsPage::plan_inputs(const hub::ProfData& data, const PageCharacter* character, int start,
                                              int goal, const std::string& strategy,
                                              const std::vector<hub::CharacterRecord>& same_side) {
    hub::ProfRequest request;
    request.profession = selected_profession();
    request.strategy = strategy;
    request.start = start;
    request.goal = goal;
    if (character != nullptr) {
        request.character = &character->record;
        // Set only with a character chosen: planner_character_ keeps its last value when the
        // choice goes back to none.
        request.planner_character = planner_character_;
    }
    // Has to follow the setting of request.character, which the count takes.
    request.owned = hub::owned_item_counts(same_side, request.character, {include_others_, include_bank_});
    // The request points into prices_ and the character list, so both have to stay unchanged until
    // plan_for_hub returns.
    if (!prices_.source_kind.empty()) request.prices = &prices_.prices;
    return hub::plan_for_hub(data, request);
}

}  // namespace hubui::prof
