#pragma once

// The Talent planner page: pick a game, a class, a level and perhaps one of the saved characters,
// spend points on the three trees, and take the plan out as the game's import text or into the
// plans add-on for that character. The page only plans; the game's own files stay untouched but
// for the plan file. The saved characters are read on a worker of the page's own (the read is
// skipped when the account files did not change); everything else runs on the GUI thread.

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "hub/hub.h"
#include "planners/talents/talent_build.h"
#include "planners/talents/talent_data.h"
#include "ui/pages/common/saved_files_reader.h"
#include "ui/pages/talents/talent_characters.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QResizeEvent;
class QVBoxLayout;

namespace hubui {

class TalentTreeView;

class TalentPage : public QWidget {
public:
    // No clock: the system clock dates sent plans.
    explicit TalentPage(hub::Hub& hub, lw::IClock* clock = nullptr, QWidget* parent = nullptr);
    // The same over other talent data, which must outlive the page.
    TalentPage(hub::Hub& hub, const hub::TalentData* data, lw::IClock* clock, QWidget* parent = nullptr);
    ~TalentPage() override;

    // The characters read again, and everything shown from the build.
    void reload();

    // The window says whether the Hub's saved files may be read just now: while one of its jobs
    // changes them, the page keeps the characters it has. Empty: always.
    std::function<bool()> can_read_hub;
    // True while the characters are read on the page's worker.
    bool reading() const;

    // --- what the pickers and buttons call; open for tests ---
    void game_changed(int index);
    void class_changed(int index);
    void character_changed(int index);
    void level_changed(int index);
    void ready_build_picked(int index);
    void reset();
    void talent_clicked(int talent, bool right_button);
    // 0, or a talent outside the class, hides the card.
    void show_tip(int talent);
    void copy_import_text();
    void send_to_game();

    void set_level(int level);
    void load_build(const std::string& build_id);
    // Asks the page's worker for the characters; the list follows when they are in, and until
    // then shows what the last read gave.
    void refresh_characters();
    void update_view();

    int game() const { return game_; }
    const std::string& class_token() const { return class_token_; }
    const hub::TalentBuild* build() const { return build_.get(); }
    const std::vector<TalentCharacter>& characters() const { return characters_; }
    int chosen_character() const { return chosen_character_; }
    // The name box trimmed and cut to what a plan's title holds; the points summary when empty.
    std::string plan_name() const;
    std::string current_import_text() const;
    TalentTreeView* tree_view(int tree) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build_widgets();
    void build_tree_row(QVBoxLayout* page);
    void build_tip();
    void connect_widgets();
    void start();

    void show_message(const std::string& text, bool bad, bool good);
    // The welcome with a build; without one, why there is none.
    void show_welcome();
    void fill_classes();
    void set_class();
    void choose_class(const std::string& token);
    void fill_builds();
    void fill_levels();
    void select_level_item();
    // With no build the trees, the side panel and the buttons that work on a plan are hidden, so
    // that nothing looks like data that is not there.
    void show_plan_widgets(bool shown);
    void place_tip(int talent);
    // The characters of the page's game from the last read, the chosen one kept where it still is.
    void show_characters();

    hub::Hub& hub_;
    const hub::TalentData& data_;
    std::unique_ptr<lw::IClock> owned_clock_;
    lw::IClock* clock_ = nullptr;
    int game_ = 1;
    std::string class_token_ = "DRUID";
    std::unique_ptr<hub::TalentBuild> build_;
    // The planned level while a game without talents leaves the page without a build; 0: none yet.
    int kept_level_ = 0;
    std::vector<TalentCharacter> characters_;
    int chosen_character_ = 0;
    // Set while the page changes its own pickers: their handlers ignore those changes.
    bool filling_ = false;
    // The talent the hover card shows, 0 while it is hidden.
    int tip_talent_ = 0;

    QComboBox* game_picker_ = nullptr;
    QComboBox* class_picker_ = nullptr;
    QComboBox* character_picker_ = nullptr;
    QComboBox* level_picker_ = nullptr;
    QLabel* points_ = nullptr;
    QComboBox* builds_picker_ = nullptr;
    QPushButton* reset_ = nullptr;
    std::array<QFrame*, 3> tree_frames_{};
    std::array<QLabel*, 3> tree_names_{};
    std::array<QLabel*, 3> tree_points_{};
    std::array<TalentTreeView*, 3> views_{};
    QFrame* side_ = nullptr;
    QListWidget* order_ = nullptr;
    QLineEdit* plan_name_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* send_ = nullptr;
    QLabel* message_ = nullptr;
    QFrame* tip_ = nullptr;
    QLabel* tip_name_ = nullptr;
    QLabel* tip_rank_ = nullptr;
    QLabel* tip_needs_ = nullptr;
    QLabel* tip_note_ = nullptr;
    QLabel* tip_hint_ = nullptr;
    // Last, so that it goes first: it waits for a running read, whose end would reach a page half
    // gone.
    std::unique_ptr<SavedFilesReader<std::vector<TalentCharacter>>> reader_;
};

}  // namespace hubui
