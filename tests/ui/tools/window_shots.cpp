// Screenshots of the program's window on a real X server, one PNG per page, for people to look at:
//
//   window_shots <output folder> [<release zip>]
//
// Builds the window as main does in normal mode, on the home the environment names (a fixture
// home, see fixture_env.sh), selects each navigation row in turn as a click would, paints, and
// grabs the window's pixels from the X server. Every page again at the window's minimum size
// ("min-" files), the focus ring on a few kinds of control as the Tab key leaves it ("focus-"
// files), each tab of the Auctions page over a small market served from memory ("auctions-"
// files, at both sizes), and with a release zip the Install page after choosing it
// ("install-with-zip"). Two plans are sent from the Send to game page first, as a player would:
// the page with the last send's result ("send-to-game-sent"), and at the minimum size scrolled to
// its list of the plans ("min-send-to-game-list"). The Talent planner with points spent for the
// home's Paladin and the hover card over a talent still behind its gate ("talent-planner-plan",
// at both sizes). The Profession planner shows a Tailoring plan for the home's Classic crafter, and at
// the minimum size again scrolled to its shopping list ("min-profession-planner-shopping").
// The Muster page again at both sizes with a character's gold history chosen ("muster-gold") and
// with a "who has it" search ("muster-who-has-it"). The Saved data page shows the account file of
// WoW Forever opened down to a character's values.

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

#include "tests/ui/tools/fixture_market.h"
#include "tests/ui/tools/real_window.h"
#include "ui/auction/controller/auctions_controller.h"
#include "ui/auction/page/auctions_page.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/pages/professions/professions_page.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/pages/talents/talent_tree_view.h"
#include "ui/window/dialogs.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/install_page.h"
#include "ui/window/pages/saved_data_page.h"
#include "ui/window/pages/send_page.h"

namespace {

using hubui::MainWindow;
using hubui::PageId;

// "Install or update" -> "install-or-update".
QString slug(const QString& row_text) {
    QString out;
    for (const QChar c : row_text.toLower()) {
        if (c.isLetterOrNumber()) {
            out += c;
        } else if (!out.endsWith(QLatin1Char('-'))) {
            out += QLatin1Char('-');
        }
    }
    return out;
}

class Shooter {
public:
    Shooter(MainWindow& window, const QString& folder) : window_(window), folder_(folder) {}

    bool shoot(const QString& name) {
        hubui::tools::settle_and_paint(window_);
        const QPixmap shot = window_.screen()->grabWindow(window_.winId());
        const QString path = folder_ + QLatin1Char('/') + name + QStringLiteral(".png");
        if (shot.isNull() || !shot.save(path)) {
            std::fprintf(stderr, "window_shots: could not write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s (%dx%d)\n", qPrintable(path), shot.width(), shot.height());
        return true;
    }

    // Every page in navigation order.
    bool shoot_pages(const QString& prefix) {
        bool ok = true;
        QListWidget* nav = window_.navigation();
        for (int row = 0; row < nav->count(); ++row) {
            nav->setCurrentRow(row);
            if (window_.page_at(row) == PageId::saved_data && !choose_account_file()) ok = false;
            if (window_.page_at(row) == PageId::muster && !muster_read()) ok = false;
            ok = shoot(prefix + QStringLiteral("%1-").arg(row + 1, 2, 10, QLatin1Char('0')) +
                       slug(nav->item(row)->text())) &&
                 ok;
        }
        return ok;
    }

    // Each tab of the Auctions page, in button order.
    bool shoot_auction_tabs(const QString& prefix) {
        window_.show_page(PageId::auctions);
        hubui::auc::AuctionsPage* page = window_.auctions()->page();
        bool ok = true;
        const QList<QAbstractButton*> buttons = page->tab_buttons()->buttons();
        for (int id = 0; id < buttons.size(); ++id) {
            QAbstractButton* button = page->tab_buttons()->button(id);
            if (button == nullptr) continue;
            button->click();
            ok = shoot(prefix + QStringLiteral("auctions-%1-").arg(id + 1) + slug(button->text())) && ok;
        }
        page->tab_buttons()->button(0)->click();
        return ok;
    }

    // The Muster page with the richest character's gold history, then a search for an item many
    // characters hold; the page is left as it was.
    bool shoot_muster(const QString& prefix) {
        window_.show_page(PageId::muster);
        if (!muster_read()) return false;
        hubui::mus::MusterPage* page = window_.muster_page();
        QTableWidget* list = page->character_list();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->item(row, 0)->text() != QStringLiteral("Thessaly")) continue;
            list->selectRow(row);
            list->scrollToItem(list->item(row, 0));
        }
        page->tab_buttons()->button(3)->click();
        bool ok = shoot(prefix + QStringLiteral("muster-gold"));
        page->search_box()->setText(QStringLiteral("Linen"));
        ok = shoot(prefix + QStringLiteral("muster-who-has-it")) && ok;
        page->search_box()->clear();
        page->tab_buttons()->button(0)->click();
        return ok;
    }

    // That page with the keyboard's focus on the widget, as the Tab key puts it there.
    bool shoot_focus(PageId page, QWidget* widget, const QString& name) {
        window_.show_page(page);
        window_.activateWindow();
        widget->setFocus(Qt::TabFocusReason);
        return shoot_showing(widget, QStringLiteral("focus-") + name);
    }

    // The page shown now, scrolled so that the widget is in view.
    bool shoot_showing(QWidget* widget, const QString& name) {
        // Widgets made a moment ago have their place only once the layouts ran.
        hubui::tools::settle_and_paint(window_);
        for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(widget);
        }
        return shoot(name);
    }

private:
    // The page reads the saved files on its own runner after it is shown.
    bool muster_read() {
        hubui::mus::MusterPage* page = window_.muster_page();
        if (hubui::tools::wait_until([page] { return page->has_data() && !page->reading(); }, 30000)) return true;
        std::fprintf(stderr, "window_shots: the Muster page did not read the saved files\n");
        return false;
    }

    // The account-wide file of WoW Forever, read on the page's own worker, with its first table
    // opened down its first entries to a character's values (names, numbers, item links), so that
    // the value tree shows values and not only counts.
    bool choose_account_file() {
        hubui::SavedDataPage* page = window_.saved_data_page();
        if (page->current_file() != nullptr) return true;
        QTreeWidgetItem* item = hubui::tools::account_file_item(window_, lw::Flavor::forever, "ACCT1");
        if (item == nullptr) return false;
        page->files_tree()->setCurrentItem(item);
        if (!hubui::tools::wait_until([page] { return !page->reading(); }, 30000) ||
            page->values()->topLevelItemCount() == 0) {
            std::fprintf(stderr, "window_shots: the Saved data page did not show the account's file\n");
            return false;
        }
        QTreeWidgetItem* open = page->values()->topLevelItem(0);
        for (int depth = 0; depth < 5 && open != nullptr && open->childCount() > 0; ++depth) {
            open->setExpanded(true);
            open = open->child(0);
        }
        return true;
    }

    MainWindow& window_;
    QString folder_;
};

// A leveling guide and a Tailoring plan for the home's mage on WoW Forever.
bool send_two_plans(MainWindow& window) {
    window.show_page(PageId::send_to_game);
    hubui::SendPage* page = window.send_page();
    // The characters are read on the page's worker.
    if (!hubui::tools::wait_until([page] { return !page->reading(); }, 30000)) return false;
    const auto choose = [](QComboBox* picker, const QString& text) {
        const int item = picker->findText(text);
        if (item >= 0) picker->setCurrentIndex(item);
        return item >= 0;
    };
    if (!choose(page->game_picker(), QStringLiteral("WoW Forever")) ||
        !choose(page->character_picker(), QStringLiteral("Alice (Ashbury)"))) {
        return false;
    }
    page->send_button()->click();
    if (!choose(page->kind_picker(), QStringLiteral("Profession plan")) ||
        !choose(page->profession_picker(), QStringLiteral("Tailoring"))) {
        return false;
    }
    page->send_button()->click();
    return page->plan_rows().size() == 2 && !page->result_frame()->isHidden();
}

// The home's Classic Paladin chosen on the Talent planner, most of her level's points spent down
// the first tree as far as the rules let them go, one after another; four are left, so some
// cells can still take a rank.
bool plan_talents(MainWindow& window) {
    window.show_page(PageId::talent_planner);
    hubui::TalentPage* page = window.talent_page();
    // The page reads the characters on its worker once it is chosen.
    if (!hubui::tools::wait_until([page] { return !page->reading(); }, 30000)) return false;
    auto* characters = page->findChild<QComboBox*>(QStringLiteral("talentCharacter"));
    int aldra = -1;
    for (int i = 0; i < characters->count(); ++i) {
        if (characters->itemText(i).startsWith(QStringLiteral("Aldra"))) aldra = i;
    }
    if (aldra < 0) return false;
    characters->setCurrentIndex(aldra);
    if (page->build() == nullptr || page->build()->talent_class->token != "PALADIN") return false;
    const hub::TalentBuild& build = *page->build();
    for (bool added = true; added && build.points_left() > 4;) {
        added = false;
        for (const int talent : build.talent_class->trees[0].talents) {
            if (build.check_add(talent).code != 0) continue;
            page->talent_clicked(talent, false);
            added = true;
            break;
        }
    }
    return !build.spent.empty();
}

// The mouse over the first talent of the first tree that a gate still keeps locked.
bool hover_locked_talent(MainWindow& window) {
    hubui::TalentPage* page = window.talent_page();
    const hub::TalentBuild* build = page->build();
    if (build == nullptr) return false;
    hubui::TalentTreeView* view = page->tree_view(0);
    for (const int talent : build->talent_class->trees[0].talents) {
        if (build->check_add(talent).code != 5) continue;
        const QPointF at(hubui::talent_cell_rect(*view, talent).center());
        // A view tells only a change of talent: the mouse leaves first, as after a resize.
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(view, &left);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        return page->findChild<QWidget*>(QStringLiteral("talentTip"))->isVisible();
    }
    return false;
}

// A Tailoring plan for the home's Classic crafter, chosen as a player would.
bool choose_profession_plan(MainWindow& window) {
    window.show_page(PageId::profession_planner);
    hubui::prof::ProfessionsPage* page = window.professions_page();
    // The page reads the characters again on its worker once it is shown.
    if (!hubui::tools::wait_until([page] { return !page->reading(); }, 30000)) return false;
    const auto choose = [page](const char* name, const QString& text) {
        auto* picker = page->findChild<QComboBox*>(QString::fromLatin1(name));
        const int item = picker != nullptr ? picker->findText(text) : -1;
        if (item < 0) return false;
        picker->setCurrentIndex(item);
        Q_EMIT picker->activated(item);
        // The plan's prices and the character's recipes are read on the page's worker too.
        return hubui::tools::wait_until([page] { return !page->reading(); }, 30000);
    };
    return choose("profGame", QStringLiteral("Classic")) &&
           choose("profCharacter", QStringLiteral("Tamsin (Stone's Reach)")) &&
           choose("profProfession", QStringLiteral("Tailoring")) && page->plan().planned;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: window_shots <output folder> [<release zip>]\n");
        return 2;
    }
    QApplication app(argc, argv);
    hubui::tools::style_application(app);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    hubui::tools::FixtureMarket market(static_cast<double>(QDateTime::currentSecsSinceEpoch()));
    hubui::tools::RealWindow real(&market);
    MainWindow& window = real.window();
    if (!hubui::tools::show_and_wait_exposed(window, 30000)) {
        std::fprintf(stderr, "window_shots: the window was not shown\n");
        return 1;
    }
    // The Auctions page's first sync starts a moment after the window opens.
    hubui::auc::AuctionsController* auctions = window.auctions();
    const auto synced = [auctions] {
        return !auctions->start_timer()->isActive() && auctions->settled() && auctions->snapshot() != nullptr;
    };
    if (!hubui::tools::wait_until(synced, 30000)) {
        std::fprintf(stderr, "window_shots: the Auctions page got no market\n");
        return 1;
    }
    // The fixture's characters never opened the auction house in game: the player picks one.
    auctions->page()->callbacks().house_chosen("1-alliance");
    if (!hubui::tools::wait_until([&] { return synced() && auctions->snapshot()->has_house_summary; }, 30000)) {
        std::fprintf(stderr, "window_shots: the Auctions page did not show the house picked\n");
        return 1;
    }
    if (!send_two_plans(window)) {
        std::fprintf(stderr, "window_shots: the Send to game page did not send two plans\n");
        return 1;
    }
    Shooter shooter(window, folder);
    // The result of the last send, while its page is still the one shown; choosing the page again
    // clears it.
    bool ok = shooter.shoot_showing(window.send_page()->result_frame(), QStringLiteral("send-to-game-sent"));
    if (!choose_profession_plan(window)) {
        std::fprintf(stderr, "window_shots: the Profession planner did not plan Tailoring for Tamsin\n");
        return 1;
    }
    ok = shooter.shoot_pages(QString()) && ok;
    ok = shooter.shoot_auction_tabs(QString()) && ok;
    ok = shooter.shoot_muster(QString()) && ok;
    if (!plan_talents(window) || !hover_locked_talent(window)) {
        std::fprintf(stderr, "window_shots: the Talent planner did not plan for the home's Paladin\n");
        return 1;
    }
    ok = shooter.shoot(QStringLiteral("talent-planner-plan")) && ok;
    const QSize first_size = window.size();

    window.resize(window.minimumSize());
    hubui::tools::wait_until([&window] { return window.size() == window.minimumSize(); }, 10000);
    ok = shooter.shoot_pages(QStringLiteral("min-")) && ok;
    ok = shooter.shoot_auction_tabs(QStringLiteral("min-")) && ok;
    ok = shooter.shoot_muster(QStringLiteral("min-")) && ok;
    window.show_page(PageId::talent_planner);
    // Resizing hid the card; the mouse comes back over the cell.
    hubui::tools::settle_and_paint(window);
    if (hover_locked_talent(window)) ok = shooter.shoot(QStringLiteral("min-talent-planner-plan")) && ok;
    window.show_page(PageId::send_to_game);
    if (!window.send_page()->plan_rows().empty()) {
        ok = shooter.shoot_showing(window.send_page()->plan_rows().back().frame,
                                   QStringLiteral("min-send-to-game-list")) &&
             ok;
    }

    window.show_page(PageId::profession_planner);
    if (auto* shopping = window.professions_page()->findChild<QWidget*>(QStringLiteral("profShopping"))) {
        ok = shooter.shoot_showing(shopping, QStringLiteral("min-profession-planner-shopping")) && ok;
    }

    ok = shooter.shoot_focus(PageId::backups, window.navigation(), QStringLiteral("navigation")) && ok;
    ok = shooter.shoot_focus(PageId::backups, window.backups_page()->back_up_button(), QStringLiteral("button")) && ok;
    ok = shooter.shoot_focus(PageId::backups, window.backups_page()->version_choice(), QStringLiteral("choice")) && ok;

    if (argc == 3) {
        const QString zip = QString::fromLocal8Bit(argv[2]);
        hubui::dialogs().choose_file = [zip](QWidget*, const QString&, const QString&, const QString&) { return zip; };
        window.show_page(PageId::install);
        QPushButton* choose = nullptr;
        for (QPushButton* button : window.install_page()->widget()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Choose zip...")) choose = button;
        }
        if (choose == nullptr) {
            std::fprintf(stderr, "window_shots: the Install page has no \"Choose zip...\" button\n");
            return 1;
        }
        choose->click();
        // The zip is unpacked and checked on the window's first runner.
        if (!hubui::tools::wait_until([&window] { return window.settled(); }, 60000)) {
            std::fprintf(stderr, "window_shots: the chosen zip was not opened\n");
            ok = false;
        }
        ok = shooter.shoot(QStringLiteral("min-install-with-zip")) && ok;
        if (!window.install_page()->rows().empty()) {
            ok = shooter.shoot_focus(PageId::install, window.install_page()->rows().front().box,
                                     QStringLiteral("check-box")) &&
                 ok;
        }
        window.resize(first_size);
        hubui::tools::wait_until([&window, first_size] { return window.size() == first_size; }, 10000);
        ok = shooter.shoot(QStringLiteral("install-with-zip")) && ok;
    }
    return ok ? 0 : 1;
}
