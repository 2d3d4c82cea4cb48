#pragma once

// "Send to game": a leveling guide or a profession plan for one character, sent into the plans
// add-on of one game install, and the plans that game's plan file holds, each with a Remove
// button. The saved characters are read on a worker of the page's own each time the window hands
// over the installs (and not at all when the account files did not change); the list on show
// stays until the new one is in. Everything else runs on the GUI thread inside the handlers: a
// send reads and writes one small file, and the plan operations hold the add-on's guard while they
// write; while a price or ticket job writes the same add-on on a worker, a send or removal is
// refused at once and says why.

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "hub/account/account_data.h"
#include "planners/plans/leveling_guides.h"
#include "planners/plans/plan_fields.h"
#include "planners/plans/plan_sending.h"
#include "ui/pages/common/saved_files_reader.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace hubui {

class SendPage : public QWidget {
    Q_OBJECT

public:
    // One row of the plan list.
    struct PlanRow {
        std::string plan_id;
        QFrame* frame = nullptr;  // "sendRow"
        QLabel* title = nullptr;  // "sendRowTitle"
        QLabel* detail = nullptr;
        QPushButton* remove = nullptr;
    };

    // `data_folder` is the Hub's: a plan file that cannot be read is copied there before a send
    // starts it again. Without a clock the page keeps the system's.
    SendPage(lw::IFileSystem* fs, std::string data_folder, lw::IClock* clock = nullptr, QWidget* parent = nullptr);
    ~SendPage() override;

    // The game installs anew; the chosen game and character stay chosen where they still exist.
    // Their characters are read again on the page's worker and follow when they are in.
    void set_installs(std::vector<lw::WowInstall> installs);
    // The window says whether the saved files may be read just now: while one of its jobs changes
    // them, the page keeps the characters it has. Empty: always.
    std::function<bool()> can_read_hub;
    // "Open the Talent planner" shows only while a hook is set.
    void set_open_talent_planner(std::function<void()> hook);

    // --- what the window's tests and tools reach ---
    // True while the characters are read.
    bool reading() const;
    QLabel* attention_label() const { return attention_; }
    QFrame* send_card() const { return send_card_; }
    QFrame* plans_card() const { return plans_card_; }
    QComboBox* game_picker() const { return game_; }
    QComboBox* character_picker() const { return character_; }
    QComboBox* kind_picker() const { return kind_; }
    QComboBox* guide_picker() const { return guide_; }
    QComboBox* profession_picker() const { return profession_; }
    QComboBox* strategy_picker() const { return strategy_; }
    QComboBox* start_picker() const { return from_; }
    QSpinBox* goal_box() const { return goal_; }
    QWidget* leveling_panel() const { return leveling_panel_; }
    QWidget* talent_panel() const { return talent_panel_; }
    QWidget* profession_panel() const { return profession_panel_; }
    QLabel* guide_note() const { return guide_note_; }
    QLabel* talent_note() const { return talent_note_; }
    QPushButton* talent_button() const { return talent_button_; }
    QPushButton* profession_button() const { return profession_button_; }
    QLabel* had_label() const { return had_; }
    QLabel* summary_label() const { return summary_; }
    QPushButton* send_button() const { return send_; }
    QFrame* result_frame() const { return result_; }
    QLabel* outcome_label() const { return outcome_; }
    QLabel* outcome_details() const { return details_; }
    QLabel* list_lead() const { return list_lead_; }
    QLabel* empty_label() const { return empty_; }
    const std::vector<PlanRow>& plan_rows() const { return rows_; }

private:
    struct Target {
        std::size_t install = 0;
        lw::Flavor flavor = lw::Flavor::forever;
    };
    enum Kind { leveling = 0, talent = 1, profession = 2 };
    // Every flavour's characters, by the flavour's folder.
    using CharactersByFolder = std::map<std::string, std::vector<hub::CharacterRecord>>;

    // Layout; send_page.cpp.
    void build_send_card(QVBoxLayout* page);
    void build_plans_card(QVBoxLayout* page);
    void wire();

    // The choices and what they show; send_page_choices.cpp.
    void read_characters();
    void characters_read(bool changed);
    // The chosen game's characters as last read; empty before the first read is in.
    const std::vector<hub::CharacterRecord>& characters() const;
    // The character picker filled anew, with `kept` chosen (or typed) again; the first character
    // when it is empty.
    void fill_characters(const QString& kept);
    // The item of that text chosen, or the text typed when no item has it; the first item when empty.
    void select_character(const QString& kept);
    void rebuild_rows();
    void show_guide_note();
    void show_had_text();
    void update_send_button();
    void update_summary();
    const Target* target() const;
    const hub::CharacterRecord* chosen_character() const;
    // The name typed matches no saved character and is longer than a typed name may be.
    bool typed_name_too_long() const;
    std::optional<hub::CharacterKey> target_character() const;
    // Why there is nothing to send for the character field as it stands.
    QString no_character_text() const;
    const hub::LevelingGuide* chosen_guide() const;
    std::optional<lw::Value> plan_to_send(const std::string& stamp) const;

    // Sending and the plan list; send_page_plans.cpp.
    void send_clicked();
    void remove_clicked(const std::string& plan_id);
    void show_outcome(const hub::PlanSendResult& outcome);
    void clear_outcome();
    void refresh_plan_list();
    void add_plan_row(const std::string& plan_id, const std::string& title, const std::string& detail);

    lw::IFileSystem* fs_;
    std::string data_folder_;
    std::unique_ptr<lw::IClock> own_clock_;
    lw::IClock* clock_;
    std::vector<lw::WowInstall> installs_;
    std::vector<Target> targets_;
    // The reader's, shared with it; null before the first read is in.
    std::shared_ptr<const CharactersByFolder> characters_;
    std::vector<const hub::LevelingGuide*> guides_;
    std::function<void()> open_talent_planner_;
    std::function<void()> open_profession_planner_;

    QLabel* attention_ = nullptr;
    QFrame* send_card_ = nullptr;
    QFrame* plans_card_ = nullptr;
    QComboBox* game_ = nullptr;
    QComboBox* character_ = nullptr;
    QComboBox* kind_ = nullptr;
    QWidget* leveling_panel_ = nullptr;
    QComboBox* guide_ = nullptr;
    QLabel* guide_note_ = nullptr;
    QWidget* talent_panel_ = nullptr;
    QLabel* talent_note_ = nullptr;
    QPushButton* talent_button_ = nullptr;
    QWidget* profession_panel_ = nullptr;
    QComboBox* profession_ = nullptr;
    QComboBox* strategy_ = nullptr;
    QComboBox* from_ = nullptr;
    QSpinBox* goal_ = nullptr;
    QLabel* had_ = nullptr;
    QPushButton* profession_button_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* send_ = nullptr;
    QFrame* result_ = nullptr;
    QLabel* outcome_ = nullptr;
    QLabel* details_ = nullptr;
    QLabel* list_lead_ = nullptr;
    QVBoxLayout* rows_box_ = nullptr;
    QLabel* empty_ = nullptr;
    std::vector<PlanRow> rows_;
    // Set while the page refills a picker: the handlers of the user's changes stay out.
    bool filling_ = false;
    // Last, so that it goes first: its destructor waits for a running read.
    SavedFilesReader<CharactersByFolder> reader_;
};

}  // namespace hubui
