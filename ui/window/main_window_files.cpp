// The files the user opens from the window: a saved file chosen on "Saved data". It is not read on
// the GUI thread: parsing a saved file of tens of megabytes stood the window still for a second.

#include "ui/window/main_window.h"
#include "ui/window/pages/saved_data_page.h"

namespace hubui {

void MainWindow::show_saved_file() {
    // It only reads, as a read for the pages does.
    if (!pages_free()) return;
    const lw::SavedVarsFile* file = saved_data_->current_file();
    if (file == nullptr) return;
    saved_data_->show_file(*file);
}

}  // namespace hubui
