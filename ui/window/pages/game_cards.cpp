/*
 * Builds the cards from a scan in one pass: make_game_cards() walks folders and records,
 * make_card() lays out one record, and account_html() writes the text for each of its accounts.
 * The widgets keep copies of the texts and no link to the scan, so a newer scan needs a new set of
 * cards. Texts in plain labels go in as they are; those for rich labels are escaped.
 */
#include "ui/window/pages/game_cards.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "install/suite_addons.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"

namespace hubui {
namespace {

QString escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// all_of is true for an empty list, so the first test keeps a character without files from being
// marked as old. One legacy and one current file give false, two legacy files give true.
bool only_old_files(const hub::GameCharacter& character) {
    return !character.files.empty() && std::all_of(character.files.begin(), character.files.end(),
                                                   [](const lw::SavedVarsFile& file) { return file.legacy; });
}

QFrame* make_card(const hub::GameRecord& record, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);

    QLabel* title = make_label(QString::fromStdString(record.flavor_name), card);
    title->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(title);
    QLabel* path = make_label(QString::fromStdString(record.flavor_folder), card);
    path->setObjectName(QStringLiteral("cardPath"));
    layout->addWidget(path);
    QLabel* state = make_label(QString::fromStdString(record.state_text.headline), card);
    // The object name follows install_state alone, not the headline: any state other than
    // suite_installed gets "attention".
    state->setObjectName(record.install_state == lw::suite_installed ? QStringLiteral("good")
                                                                     : QStringLiteral("attention"));
    layout->addWidget(state);
    for (const std::string& line : record.state_text.lines)
        layout->addWidget(make_label(QString::fromStdString(line), card));

    // Without accounts the card says when data will appear, rather than ending after the state
    // lines.
    if (record.accounts.empty()) {
        layout->addWidget(make_label(QStringLiteral("No Corvane Zovor saved data here yet. It appears after you log in "
                                                    "with the add-on turned on and log out again."),
                                     card));
    } else {
        for (const hub::GameAccount& account : record.accounts)
            layout->addWidget(make_rich_label(account_html(account), card));
    }
    return card;
}

}  // namespace

// An account MAIN whose character Tola on realm Elm has legacy files alone reads "Account MAIN",
// then on a new line "Tola (Elm) - old Lanternway data only". The result must go into a rich-text
// label.
QString account_html(const hub::GameAccount& account) {
    QString html = QStringLiteral("<b>Account ") + escaped(account.name) + QStringLiteral("</b>");
    if (account.characters.empty()) return html + QStringLiteral("<br>No characters with saved data yet.");
    // An opening tag only: each place below that uses it must add its own "</span>", or the soft
    // colour would run on into the next character.
    const QString soft = color_span(theme::inkSoft, false);
    for (const hub::GameCharacter& character : account.characters) {
        html += QStringLiteral("<br>") + escaped(character.name);
        // A character without a realm to show gets no empty brackets.
        if (!character.shown_realm.empty())
            html += QStringLiteral(" ") + soft + QStringLiteral("(") + escaped(character.shown_realm) +
                    QStringLiteral(")</span>");
        if (only_old_files(character))
            html += QStringLiteral(" ") + soft + QStringLiteral("- old Lanternway data only</span>");
    }
    return html;
}

QWidget* make_game_cards(const hub::GameScan& scan, QWidget* parent) {
    // The parent, when given, owns the new widget; without one the caller does. The cards are its
    // children and go with it.
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("content"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(12);
    for (const hub::GameFolder& game : scan.games) {
        for (const hub::GameRecord& record : game.records)
            layout->addWidget(make_card(record, content));
    }
    // The stretch takes up spare height, so a few cards stay at the top instead of being pulled
    // apart.
    layout->addStretch();
    return content;
}

}  // namespace hubui
