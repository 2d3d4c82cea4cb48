#pragma once

// The window's modal dialogs: the yes/no question before every change, the two choosers and the
// chooser's message box. They wait for a person, so they go through one replaceable set of
// functions (the real dialogs by default) that tests swap for answers of their own. Each is
// counted in open_dialog_count while it is open: the timed passes wait while one is.

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace hubui {

struct Dialogs {
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> yes_no;
    // An existing folder, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& start)> choose_folder;
    // A file, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>
        choose_file;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> inform;
    // Qt's own notice of itself.
    std::function<void(QWidget* parent, const QString& title)> about_qt;
};

// The real dialogs.
Dialogs real_dialogs();
// The set the window uses; GUI thread only.
Dialogs& dialogs();

// How many of these dialogs are open now.
int open_dialog_count();

// Counts one open dialog for its lifetime.
class OpenDialog {
public:
    OpenDialog();
    ~OpenDialog();
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
};

// The question before every change the user starts; true only for Yes. Counted while open.
bool ask_yes_no(QWidget* parent, const QString& title, const QString& text);

// The real question box: question icon, plain text with each tab shown as two spaces, a wide text
// column, Yes and No with No as the default (so Enter and closing both mean no).
QMessageBox* make_yes_no_box(QWidget* parent, const QString& title, const QString& text);

}  // namespace hubui
