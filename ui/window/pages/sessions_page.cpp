/*
 * Shows the archived deaths and sessions in two tables under a line of status text. The
 * constructor only builds the widgets; the content comes with refresh, which the owner has to
 * call, and which takes one view from the Hub and spreads it over the label and both tables. The
 * "Look again" button reads nothing itself: it calls the function handed in.
 */
#include "ui/window/pages/sessions_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/archive_tables.h"

namespace hubui {

SessionsPage::SessionsPage(hub::Hub& hub, std::function<void()> look_again_clicked, QWidget* parent)
    : hub_(hub), look_again_clicked_(std::move(look_again_clicked)), root_(parent) {
    QWidget* page = root_.widget();
    QVBoxLayout* layout = make_page(
        page, QStringLiteral("Sessions and deaths"),
        QStringLiteral("Corvane Hub keeps its own copy of your Death Log and your Session Summaries, so nothing is "
                       "lost when the game trims its lists. It only reads what the game saved, and only while this "
                       "window is open."));

    auto* row = new QHBoxLayout;
    look_again_button_ = new QPushButton(QStringLiteral("Look again"), page);
    look_again_button_->setObjectName(QStringLiteral("archiveAgain"));
    row->addWidget(look_again_button_);
    row->addStretch(1);
    layout->addLayout(row);
    // Tied to the root's context object, so the connection ends with it and the captured page is
    // not called afterwards.
    QObject::connect(look_again_button_, &QPushButton::clicked, root_.context(), [this] {
        // Calling an empty std::function would throw, so a page made without one has a button that
        // does nothing.
        if (look_again_clicked_) look_again_clicked_();
    });

    archive_label_ = make_rich_label(QString(), page);
    archive_label_->setObjectName(QStringLiteral("result"));
    layout->addWidget(archive_label_);

    QLabel* deaths_title = make_label(QStringLiteral("Deaths"), page);
    deaths_title->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(deaths_title);
    deaths_table_ = make_archive_table(page);
    deaths_table_->setObjectName(QStringLiteral("deathsTable"));
    deaths_table_->setAccessibleName(QStringLiteral("Deaths"));
    // Both tables have stretch 1, so they share the spare height equally.
    layout->addWidget(deaths_table_, 1);

    QLabel* sessions_title = make_label(QStringLiteral("Sessions"), page);
    sessions_title->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(sessions_title);
    sessions_table_ = make_archive_table(page);
    sessions_table_->setObjectName(QStringLiteral("sessionsTable"));
    sessions_table_->setAccessibleName(QStringLiteral("Sessions"));
    layout->addWidget(sessions_table_, 1);
}

void SessionsPage::refresh(const QString& last_look_text) {
    // One view feeds the label and both tables, so they show the same state. It is not const
    // because its rows are moved into the tables at the end.
    hub::ArchiveView view = hub_.archive_view();
    QString html = result_html(view.text);
    // The label shows rich text, so the plain text handed in is escaped: a "<" in it appears as
    // typed and does not open a tag.
    if (!last_look_text.isEmpty()) {
        html += QStringLiteral("<br>") + color_span(theme::inkSoft, false) + QStringLiteral("Last look: ") +
                last_look_text.toHtmlEscaped() + QStringLiteral("</span>");
    }
    archive_label_->setText(html);
    // An archive that did not change since the last refresh is not shown again: the tables keep
    // their place and cost nothing, as they must every minute while the page is shown.
    fill_sessions_table(deaths_table_, std::move(view.deaths));
    fill_sessions_table(sessions_table_, std::move(view.sessions));
}

}  // namespace hubui
