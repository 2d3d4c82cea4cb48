#pragma once

// The "Sessions and deaths" page: the Hub's own archive of the suite's Death Log and Session
// Summaries, with the window's "Look again".

#include <QString>

#include <functional>

#include "hub/hub.h"
#include "ui/window/pages/page_root.h"

class QLabel;
class QPushButton;

namespace hubui {

class ArchiveTable;

class SessionsPage {
public:
    // `look_again_clicked` runs when "Look again" is pressed; the window rescans and looks at the
    // archive when no job runs, then calls refresh.
    SessionsPage(hub::Hub& hub, std::function<void()> look_again_clicked, QWidget* parent = nullptr);

    // The page; the window makes it in a scroll area of its own.
    QWidget* widget() const { return root_.widget(); }
    // Reads the archive again. It reads only the archive stores, so it may run while a job runs.
    // `last_look_text` is the headline of the window's last look; empty until the first.
    void refresh(const QString& last_look_text);

    // The widgets, with their object names; "deathsTable" and "sessionsTable" are this page's own,
    // for finding them (the style sheet keys neither). The tables' accessible names are "Deaths"
    // and "Sessions".
    QPushButton* look_again_button() const { return look_again_button_; }  // "archiveAgain"
    QLabel* archive_label() const { return archive_label_; }               // "result"
    ArchiveTable* deaths_table() const { return deaths_table_; }           // "deathsTable"
    ArchiveTable* sessions_table() const { return sessions_table_; }       // "sessionsTable"

private:
    hub::Hub& hub_;
    std::function<void()> look_again_clicked_;
    PageRoot root_;
    QPushButton* look_again_button_ = nullptr;
    QLabel* archive_label_ = nullptr;
    ArchiveTable* deaths_table_ = nullptr;
    ArchiveTable* sessions_table_ = nullptr;
};

}  // namespace hubui
