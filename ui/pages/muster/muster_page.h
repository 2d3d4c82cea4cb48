#pragma once

// "Muster": every character the suite saved, across all game installs and both games. A list of
// the characters with three pickers, one character's sheet in nine tabs (bags, bank, gear, gold
// with its chart, professions, other skills, reputation, played time, mail), the gold totals, and
// a "who has it" search over bags, bank, worn gear and mail.
//
// The saved files are read on the page's own runner, so the window stays responsive while a
// player's large account files are read; when the files have not changed since the data on show
// was read, only their sizes and times are looked at and everything on the page stays as it is.
// Everything else runs on the GUI thread. The Hub's game scan is read here only while the page is
// enabled: the window disables its pages while one of its jobs may replace the scan on a worker.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/saved/character_id.h"
#include "hub/hub.h"
#include "hub/jobs/job_runner.h"
#include "hub/muster/muster_data.h"
#include "hub/muster/muster_filters.h"
#include "hub/muster/muster_rows.h"
#include "hub/muster/muster_search.h"
#include "hub/sheets/character_sheet.h"
#include "ui/pages/muster/muster_read.h"
#include "ui/pages/muster/table_fill.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QPaintEvent;
class QShowEvent;
class QSplitter;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace hubui {
class WrappedLabel;
}

namespace hubui::mus {

class GoldChart;
class SortItem;

// What identifies a character from one read of the saved files to the next. An empty key (no
// name) stands for no character.
using MusterCharacterKey = lw::CharacterId;
inline const MusterCharacterKey& muster_character_key(const hub::CharacterRecord& character) { return character.id; }

class MusterPage : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // Read again every minute while the page is shown (normal mode only).
        bool auto_refresh = false;
        // The current time in Unix seconds; empty: the system clock's whole seconds.
        std::function<double()> now;
    };

    MusterPage(hub::Hub& hub, Options options, QWidget* parent = nullptr);
    // Waits for a running read before anything it hands its result to goes.
    ~MusterPage() override;
    MusterPage(const MusterPage&) = delete;
    MusterPage& operator=(const MusterPage&) = delete;

    // The page takes the height the window gives it; it is not scrolled. Its size hint and height
    // for a width would be its layout's at widths the page never has: the window's splitter asks
    // its page stack, and the stack every page, at the widest page's preferred width, which grows
    // as pages are built. Each new width laid the gold lines of a large account out again (10 ms).
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }

    // Reads the saved files again on the page's runner; unless forced, a read whose files have not
    // changed since the data on show keeps everything. A refresh asked for while one runs follows
    // it once, forced when any of those asked for it. Nothing while the page is disabled.
    void refresh(bool force);

    // --- what tests and tools reach ---
    bool reading() const;
    bool has_data() const { return has_data_; }
    const hub::MusterData& data() const { return *data_; }
    QTimer* refresh_timer() const { return refresh_timer_; }
    // Page 0 the list and sheet, page 1 the "musNothing" text.
    QStackedWidget* main_stack() const { return main_stack_; }
    // Page 0 the character's sheet, page 1 the search's result.
    QStackedWidget* details_stack() const { return details_; }
    // Page 0 the section's table and chart, page 1 its empty text.
    QStackedWidget* section_stack() const { return section_stack_; }
    QTableWidget* character_list() const { return list_; }
    QTableWidget* section_table() const { return section_table_; }
    QTableWidget* found_table() const { return found_table_; }
    GoldChart* gold_chart() const { return chart_; }
    QButtonGroup* tab_buttons() const { return tabs_; }
    QLineEdit* search_box() const { return search_; }
    int current_tab() const { return current_tab_; }
    const MusterCharacterKey& selected_key() const { return selected_key_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Layout (muster_page.cpp).
    void build_page();
    void build_header(QVBoxLayout* page);
    void build_filters(QVBoxLayout* page);
    void build_character_details(QStackedWidget* details);
    void build_found_details(QStackedWidget* details);
    void wire();
    double now() const;

    // Reading (muster_refresh.cpp).
    void refresh_done(const std::shared_ptr<MusterReadResult>& result);
    // The first frame since the page was first shown is on screen, or never came.
    void first_frame_shown();
    // With the gold lines measured and the list's rows made on the worker, when they were.
    void apply_muster_data(std::shared_ptr<const hub::MusterData> data, const MeasuredLines* measured = nullptr,
                           const ReadyRows* rows = nullptr);
    // How wide the gold lines' label is, or will be once shown.
    int gold_lines_width() const;

    // The list and its sorting (muster_list.cpp).
    void show_totals(const MeasuredLines* measured);
    // The rows for the pickers' choices; or those rows, made already.
    void fill_character_list();
    void fill_character_list(const std::vector<hub::CharacterRow>& rows);
    void set_list_headers();
    void sort_by(int column);
    void list_selection_changed();
    hub::MusterFilter current_filters() const;
    MusterCharacterKey selected_character_key() const;

    // The sheet and its sections (muster_sheet.cpp).
    void show_character();
    void tab_clicked(int id);
    void show_section();

    // Who has it (muster_found.cpp).
    void show_found();
    void open_found_character(int row);

    hub::Hub& hub_;
    const bool auto_refresh_;
    const std::function<double()> now_;
    std::shared_ptr<const hub::MusterData> data_;
    bool has_data_ = false;
    std::string signature_;
    MusterCharacterKey selected_key_;
    hub::CharacterSheet sheet_;
    hub::WhoHasIt found_;
    int current_tab_ = 0;
    bool rerun_ = false;
    bool rerun_forced_ = false;
    bool filling_ = false;
    int sort_column_ = -1;
    bool sort_descending_ = false;
    // What the list's cells need of each column since its last fill.
    std::vector<int> list_widths_;
    // The list's texts as measured in earlier fills.
    TextAdvances list_advances_;
    // The list's Name cells in the order of its last fill; the list owns them.
    std::vector<SortItem*> list_fill_order_;

    QLabel* status_ = nullptr;
    QPushButton* refresh_button_ = nullptr;
    QComboBox* game_ = nullptr;
    QComboBox* realm_ = nullptr;
    QComboBox* faction_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* total_lines_ = nullptr;
    // The same label, when it measures its text itself (the page's wrapped labels do).
    WrappedLabel* gold_lines_label_ = nullptr;
    QStackedWidget* main_stack_ = nullptr;
    QSplitter* body_ = nullptr;
    QTableWidget* list_ = nullptr;
    QStackedWidget* details_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* info_ = nullptr;
    QButtonGroup* tabs_ = nullptr;
    QWidget* tab_row_ = nullptr;
    QLabel* fresh_ = nullptr;
    QStackedWidget* section_stack_ = nullptr;
    QTableWidget* section_table_ = nullptr;
    GoldChart* chart_ = nullptr;
    QLabel* empty_ = nullptr;
    QLabel* found_head_ = nullptr;
    QPushButton* back_ = nullptr;
    QLabel* found_note_ = nullptr;
    QTableWidget* found_table_ = nullptr;
    QLabel* nothing_ = nullptr;
    QTimer* refresh_timer_ = nullptr;
    // Running from the page's first show until just after its first frame (or a wait without
    // one). The first open builds and paints the page in one go; a read that ends meanwhile is
    // held and shown once the window had its turn, so that opening and filling are two short
    // waits instead of one long one.
    QTimer* first_frame_ = nullptr;
    bool first_frame_painted_ = false;
    std::shared_ptr<MusterReadResult> held_;
    // Last, so that it goes first: its destructor waits for a running read.
    std::unique_ptr<hub::JobRunner> runner_;
};

}  // namespace hubui::mus
