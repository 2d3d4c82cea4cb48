#pragma once

// "Install or update": the chosen zip, one ticked check box per place it can go, and the Install
// button, which only check_game_running of the window switches on.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "hub/hub.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace hubui {

// One target check box and the place it stands for.
struct InstallRow {
    QCheckBox* box = nullptr;
    std::string game_folder;
    lw::Flavor flavor = lw::Flavor::classic_era;
};

class InstallPage {
public:
    struct Actions {
        std::function<void()> choose_zip;      // "Choose zip..."
        std::function<void()> install;         // "Install"
        std::function<void()> target_toggled;  // a target check box ticked or unticked
    };

    InstallPage(hub::Hub& hub, Actions actions, QWidget* parent = nullptr);
    QWidget* widget() const { return page_; }

    // The zip's text and a ticked check box per install target of a ready zip.
    void refresh();

    const std::vector<InstallRow>& rows() const { return rows_; }
    // The game folders of the ticked rows, each once, in the order first met.
    std::vector<std::string> ticked_game_folders() const;
    // The flavours of the ticked rows of that game folder, in row order.
    std::vector<lw::Flavor> ticked_flavors(const std::string& game_folder) const;

    // Shows the html, and hides the label when it is empty.
    void show_result(const QString& html);
    void hide_result();
    // Empties the box for a new zip or a new install: its placeholder says what will appear.
    void clear_steps();
    // The installer's lines after an install. Most installs leave none, and the box then says so
    // instead of promising steps that will not come.
    void show_steps(const QString& text);

    QLabel* zip_label() const { return zip_label_; }
    QLabel* attention() const { return attention_; }
    QPushButton* install_button() const { return install_; }
    QLabel* result() const { return result_; }
    QPlainTextEdit* steps() const { return steps_; }

private:
    hub::Hub& hub_;
    std::function<void()> target_toggled_;
    QWidget* page_ = nullptr;
    QLabel* zip_label_ = nullptr;
    QVBoxLayout* targets_ = nullptr;
    QLabel* attention_ = nullptr;
    QPushButton* install_ = nullptr;
    QLabel* result_ = nullptr;
    QPlainTextEdit* steps_ = nullptr;
    std::vector<InstallRow> rows_;
};

// flavour name + "  -  " + action + "   (" + game folder + ")"
QString install_target_text(const hub::InstallTarget& target);

// What a target's check box shows at its present width: its whole text, or the text with the game
// folder cut in the middle (the tool tip and the box's text stay whole).
QString shown_target_text(const QCheckBox* box);

}  // namespace hubui
