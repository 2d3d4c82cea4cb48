/*
 * Keeps the replaceable set of modal dialogs and the count of those open. ask_yes_no counts its
 * question itself and then calls the set; code that calls another member of the set directly has
 * to hold an OpenDialog around the call, or the count misses it.
 */
#include "ui/window/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace hubui {
namespace {

int g_open_dialogs = 0;

bool real_yes_no(QWidget* parent, const QString& title, const QString& text) {
    std::unique_ptr<QMessageBox> box(make_yes_no_box(parent, title, text));
    box->exec();
    // Compared by button, so No, Escape and closing the box all come out as false.
    return box->clickedButton() == box->button(QMessageBox::Yes);
}

}  // namespace

Dialogs real_dialogs() {
    Dialogs d;
    d.yes_no = real_yes_no;
    d.choose_folder = [](QWidget* parent, const QString& caption, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
    };
    d.choose_file = [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, start, filter);
    };
    d.inform = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setIcon(QMessageBox::Information);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    };
    d.about_qt = [](QWidget* parent, const QString& title) { QMessageBox::aboutQt(parent, title); };
    return d;
}

Dialogs& dialogs() {
    // Filled with the real dialogs on the first call. Callers get a reference, so a function
    // assigned through it stays in place for later calls.
    static Dialogs set = real_dialogs();
    return set;
}

int open_dialog_count() { return g_open_dialogs; }

OpenDialog::OpenDialog() { ++g_open_dialogs; }
OpenDialog::~OpenDialog() { --g_open_dialogs; }

bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
    // Counted before the box opens and until the answer is back, also when the call leaves by an
    // exception.
    const OpenDialog open;
    return dialogs().yes_no(parent, title, text);
}

QMessageBox* make_yes_no_box(QWidget* parent, const QString& title, const QString& text) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setIcon(QMessageBox::Question);
    box->setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QStringLiteral("  "));
    box->setText(shown);
    // A message box sizes itself to its contents, so the width is set on its text label, found by
    // the object name Qt gives it.
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: 560px; }"));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::No);
    // Closing the box is a no as well.
    box->setEscapeButton(QMessageBox::No);
    return box;
}

}  // namespace hubui
