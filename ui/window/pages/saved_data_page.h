#pragma once

// "Saved data": the suite's saved files of every game version in a tree, and the chosen file's
// tables, read strictly read-only.
//
// A saved file of tens of megabytes takes longer to read and parse than the window may stand
// still, so the chosen file is read on a worker of the page's own. The page keeps showing what it
// showed until the file is in, with a busy pointer over it; a file chosen meanwhile is read next,
// and a read that comes back after another file was chosen, or after the tree was filled anew, is
// dropped.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "hub/hub.h"
#include "ui/window/pages/value_tree.h"

class QLabel;
class QTreeWidget;
class QWidget;

namespace hub {
class JobRunner;
}  // namespace hub

namespace hubui {

class FilesPaneFitter;

class SavedDataPage {
public:
    // The role under which a file item of the tree keeps its index in saved_files().
    static constexpr int file_index_role = Qt::UserRole + 1;

    // current_item_changed: the window's show_saved_file.
    SavedDataPage(hub::Hub& hub, std::function<void()> current_item_changed, QWidget* parent = nullptr);
    // Waits for a read still running; its result is dropped.
    ~SavedDataPage();
    SavedDataPage(const SavedDataPage&) = delete;
    SavedDataPage& operator=(const SavedDataPage&) = delete;
    QWidget* widget() const { return page_; }

    // The tree anew from the last scan; the value tree emptied, and a read still running dropped.
    void refresh();
    // The file of the tree's current item, or null for any other item.
    const lw::SavedVarsFile* current_file() const;
    // Opens the file read-only on the page's worker; its tables and the reader's status are shown
    // once it is read.
    void show_file(const lw::SavedVarsFile& file);
    // A chosen file is being read, or waits to be.
    bool reading() const;

    QTreeWidget* files_tree() const { return files_; }
    QLabel* result() const { return result_; }
    ValueTree* values() const { return values_; }
    const std::vector<lw::SavedVarsFile>& saved_files() const { return saved_files_; }

private:
    void start_read(lw::SavedVarsFile file);
    void read_done(std::uint64_t request, const hub::SavedFileView& view);
    void show_view(const hub::SavedFileView& view);

    hub::Hub& hub_;
    QWidget* page_ = nullptr;
    QTreeWidget* files_ = nullptr;
    QLabel* result_ = nullptr;
    ValueTree* values_ = nullptr;
    FilesPaneFitter* fitter_ = nullptr;
    std::vector<lw::SavedVarsFile> saved_files_;

    // Where the reader's completions are queued: an object of the page's own, since the page's
    // widgets go with the window before the page itself does. Declared before the reader, which
    // posts to it and is gone first.
    QObject completions_;
    std::unique_ptr<hub::JobRunner> reader_;
    // Raised by every file asked for and every refresh: a read for an older number is dropped.
    std::uint64_t request_ = 0;
    // The file chosen while another was read; read next.
    std::optional<lw::SavedVarsFile> next_;
};

}  // namespace hubui
