#pragma once

// "Saved data": the suite's saved files of every game version in a tree, and the chosen file's
// tables, read strictly read-only.

#include <QString>

#include <functional>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "hub/hub.h"
#include "ui/window/pages/value_tree.h"

class QLabel;
class QTreeWidget;
class QWidget;

namespace hubui {

class FilesPaneFitter;

class SavedDataPage {
public:
    // The role under which a file item of the tree keeps its index in saved_files().
    static constexpr int file_index_role = Qt::UserRole + 1;

    // current_item_changed: the window's show_saved_file.
    SavedDataPage(hub::Hub& hub, std::function<void()> current_item_changed);
    QWidget* widget() const { return page_; }

    // The tree anew from the last scan; the value tree emptied.
    void refresh();
    // The file of the tree's current item, or null for any other item.
    const lw::SavedVarsFile* current_file() const;
    // Opens the file read-only and shows its tables and the reader's status.
    void show_file(const lw::SavedVarsFile& file);

    QTreeWidget* files_tree() const { return files_; }
    QLabel* result() const { return result_; }
    ValueTree* values() const { return values_; }
    const std::vector<lw::SavedVarsFile>& saved_files() const { return saved_files_; }

private:
    hub::Hub& hub_;
    QWidget* page_ = nullptr;
    QTreeWidget* files_ = nullptr;
    QLabel* result_ = nullptr;
    ValueTree* values_ = nullptr;
    FilesPaneFitter* fitter_ = nullptr;
    std::vector<lw::SavedVarsFile> saved_files_;
};

}  // namespace hubui
