#pragma once

// The profession planner page: a game, optionally one of the saved characters, a profession, a
// strategy and a start and goal skill; every change plans again at once, on the GUI thread, and
// shows the plan's steps, its shopping list and what it costs. A WoW Forever plan for a chosen
// character can be sent into the game's plans add-on. The page reads the saved files and the
// kept prices and never goes online; sending a plan is the one thing it writes.
//
// It refreshes itself whenever it is shown: the characters are read again, on a worker of the
// page's own so that large account files never hold the window (and not at all when the account
// files did not change since the last read), the list it had stays until they are in, and the
// next plan reads prices and the character's recipes afresh. Those read whole account files too,
// so they are read on another worker of the page's; the plan on show stays until they are in
// (and cannot be sent meanwhile). Between shows two caches spare that reading: the prices by game
// and faction, the character's recipes by character and profession; a change of anything else
// plans again at once.

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "hub/hub.h"
#include "planners/professions/planner_prices.h"
#include "planners/professions/prof_data.h"
#include "planners/professions/prof_plan.h"
#include "ui/pages/common/saved_files_reader.h"
#include "ui/pages/professions/page_character.h"
#include "ui/pages/professions/plan_inputs_read.h"
#include "ui/pages/professions/profession_data_load.h"
#include "ui/pages/professions/profession_resources.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace hubui::prof {

class FitTable;

// What tests and tools give the page instead of the program's own.
struct ProfessionsPageOptions {
    // The data text of each game; absent: the texts compiled into the program.
    std::optional<ProfessionTexts> texts;
    // Unix seconds, for the price lookup and the age of the prices; empty: the system's time.
    std::function<double()> now;
    // The stamp of a sent plan; null: the system clock. Must outlive the page.
    lw::IClock* send_clock = nullptr;
};

// The skill an edit box says: its text without surrounding blanks as a base-10 whole number,
// within 1 to 300; `fallback` when it is no number (also when empty).
int read_skill_input(const QLineEdit& edit, int fallback);

class ProfessionsPage : public QWidget {
    Q_OBJECT

public:
    explicit ProfessionsPage(hub::Hub& hub, QWidget* parent = nullptr);
    ProfessionsPage(hub::Hub& hub, ProfessionsPageOptions options, QWidget* parent = nullptr);
    ~ProfessionsPage() override;

    // The window says whether the Hub's saved files may be read just now: while one of its jobs
    // changes them, a show keeps the characters it has. Empty: always.
    std::function<bool()> can_read_hub;

    // --- what tests reach ---
    // True while the characters are read again after a show, or a plan's prices or the
    // character's recipes are read.
    bool reading() const;
    const hub::ProfHubPlan& plan() const { return plan_; }
    // Empty until the page was first shown and its read is in.
    const std::vector<PageCharacter>& characters() const;
    // How often the prices and the character's recipes were read, since the page was made.
    int price_reads() const { return price_reads_; }
    int character_reads() const { return character_reads_; }
    QLabel* strategy_text() const { return strategy_text_; }
    QLabel* summary_heading() const { return summary_heading_; }
    QLabel* summary_lines() const { return summary_lines_; }
    QLabel* materials_total() const { return materials_total_; }
    QLabel* owned_note() const { return owned_note_; }
    QLabel* price_note() const { return price_note_; }
    QLabel* planner_notes() const { return planner_notes_; }
    QLabel* shopping_title() const { return shopping_title_; }
    QLabel* send_hint() const { return send_hint_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build_page();
    QWidget* build_inputs();
    QWidget* build_result_card();
    QWidget* build_content();
    void connect_inputs();

    // --- inputs and planning ---
    std::string selected_game() const;
    std::string selected_profession() const;
    const PageCharacter* selected_character() const;
    std::string selected_character_key() const;
    const hub::ProfData* current_data() const;
    // Reads the characters on the page's worker; a show while it reads reads once more after it.
    void read_characters_again();
    // `changed`: a new list is in; otherwise the account files were as they were.
    void characters_read(bool changed);
    void fill_characters(const std::string& preferred_key);
    void start_from_character();
    void replan();
    // The characters of the same game folder and game as `character` (it among them); none without one.
    const std::vector<hub::CharacterRecord>& same_side_of(const PageCharacter* character);
    // True when the caches hold the prices and the character's recipes this plan needs; otherwise
    // asks the worker for them (once for the same keys) and the plan follows when they are in.
    bool plan_inputs_ready(const PageCharacter* character, const std::string& profession);
    void plan_inputs_read();
    // The plan of the inputs as read, with the prices and the character's recipes from the caches.
    hub::ProfHubPlan plan_inputs(const hub::ProfData& data, const PageCharacter* character, int start, int goal,
                                 const std::string& strategy, const std::vector<hub::CharacterRecord>& same_side);

    // --- showing the plan ---
    void show_result();
    void show_steps();
    void show_shopping();
    void update_send_hint();

    // --- sending ---
    void send_to_game();

    std::function<double()> clock_;
    hub::Hub& hub_;
    LoadedProfessionData loaded_;
    // The reader's list, shared with it; null until the first read is in.
    std::shared_ptr<const std::vector<PageCharacter>> characters_;
    std::vector<int> shown_;  // indices into characters_, in the order of the list after its first item
    hub::PlannerPrices prices_;
    std::string price_key_;
    hub::PlannerCharacter planner_character_;
    std::string planner_key_;
    hub::ProfHubPlan plan_;
    bool include_others_ = false;
    bool include_bank_ = false;
    int same_side_count_ = 0;
    // same_side_of's copy, of that list and that game folder and game.
    std::vector<hub::CharacterRecord> same_side_;
    std::shared_ptr<const std::vector<PageCharacter>> same_side_list_;
    std::string same_side_key_;
    bool filling_ = false;
    int price_reads_ = 0;
    int character_reads_ = 0;
    std::unique_ptr<lw::IClock> system_clock_;
    lw::IClock* send_clock_ = nullptr;

    QComboBox* game_ = nullptr;
    QComboBox* character_ = nullptr;
    QComboBox* profession_ = nullptr;
    QComboBox* strategy_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* goal_ = nullptr;
    QCheckBox* others_ = nullptr;
    QCheckBox* bank_ = nullptr;
    QLabel* strategy_text_ = nullptr;
    QLabel* summary_heading_ = nullptr;
    QLabel* summary_lines_ = nullptr;
    QPushButton* send_ = nullptr;
    QLabel* send_hint_ = nullptr;
    QLabel* send_result_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* shopping_title_ = nullptr;
    FitTable* steps_ = nullptr;
    FitTable* shopping_ = nullptr;
    QLabel* materials_total_ = nullptr;
    QLabel* owned_note_ = nullptr;
    QLabel* price_note_ = nullptr;
    QLabel* planner_notes_ = nullptr;
    // The keys of the plan inputs asked for and not in yet.
    bool asking_inputs_ = false;
    std::string asked_price_key_;
    std::string asked_planner_key_;
    // Last, so that they go first: their destructors wait for a running read.
    SavedFilesReader<PlanInputsRead> inputs_reader_;
    SavedFilesReader<std::vector<PageCharacter>> reader_;
};

}  // namespace hubui::prof
