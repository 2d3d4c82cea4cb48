// The Muster page's longest GUI stall with many characters, offscreen:
//
//   muster_page [characters] [files] [account file]
//
// Writes `files` (20) account files holding `characters` (2,000) characters between them into a
// temporary game folder (both games, each character with details, played time, professions, worn
// gear, bags and bank of 24 stacks and a gold history of 30 days); with 0 characters, a copy of
// `account file` (an account file as gen_saved_vars writes it with "account": at 25 MiB, 1,246
// characters on 104 realms) as the WoW Forever account BIGTRADER alone, and then the planners are
// left out. It builds a Hub on that folder and the page on the Hub, 1180 x 760 px with the program's
// theme, and ticks a 10 ms timer on the GUI thread. It prints the longest gap between two ticks
// (10 ms is an idle window; everything above it is time the page could not paint or answer) for:
//
//   built               the page made, as the window makes it when it is first chosen
//   first fill          the page shown: the read on the page's runner, then the list, pickers,
//                       totals and the first sheet filled on the GUI thread
//   nothing changed     a refresh whose files have not changed: only the signature is read
//   forced refresh      "Refresh": every file read again and the page filled again
//   picker, twice       a realm chosen and then every realm again: the list filled twice
//
// and then the time of each header click (the list sorted and filled again), per column, the
// median of 9 clicks, with the longest gap over all of them (the clicks and the paints after).
// Then the planners over the same files: the Talent planner opened as the window opens it (made,
// shown and reloaded, until its characters are listed) and chosen again; Send to game and the
// Profession planner as the window opens them: Send to game chosen for the first time (the window
// hands it the scan's installs; its read on the page's worker, then its lists) and again with
// nothing changed, and the Profession planner's first open (built, as the window builds a page when
// it is first shown, and shown until its read is in and its list filled), then Tailoring chosen on
// it (the first plan, its prices read on its worker) and a character (its recipes read). Given a
// large account file of the suite's shape (gen_saved_vars ... account), the Talent planner is opened
// once more with that file in the Classic game folder, and the other two pages with a copy of it in
// each game.
// Targets: each stall below 100 ms, every sort below 30 ms.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "bench/stall_ticker.h"
#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/platform/wow_process.h"
#include "hub/hub.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/pages/professions/professions_page.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/theme/apply.h"
#include "ui/window/pages/send_page.h"
#include "ui/window/pages/send_targets.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* realms[] = {"Ashbury", "Mistvale", "Stone's Reach", "Duskhollow", "Ravenmoor"};
constexpr const char* classes[][2] = {{"Warrior", "WARRIOR"}, {"Mage", "MAGE"},       {"Priest", "PRIEST"},
                                      {"Rogue", "ROGUE"},     {"Druid", "DRUID"},     {"Hunter", "HUNTER"},
                                      {"Warlock", "WARLOCK"}, {"Paladin", "PALADIN"}, {"Shaman", "SHAMAN"}};
constexpr const char* items[][2] = {{"2589", "Linen Cloth"},     {"2592", "Wool Cloth"}, {"4306", "Silk Cloth"},
                                    {"4338", "Mageweave Cloth"}, {"14047", "Runecloth"}, {"2770", "Copper Ore"},
                                    {"2771", "Tin Ore"},         {"2772", "Iron Ore"}};

std::string name_of(int n) {
    // Distinct names of letters only, capitalised as the game does.
    std::string name = "Z";
    for (int left = n + 1; left > 0; left /= 26)
        name += static_cast<char>('a' + left % 26);
    name[0] = static_cast<char>('A' + n % 26);
    return name;
}

std::string link(int item) {
    return "|cff1eff00|Hitem:" + std::string(items[item][0]) + "::::|h[" + items[item][1] + "]|h|r";
}

std::string bag_slots(int seed, int slots) {
    std::string text;
    for (int s = 1; s <= slots; ++s) {
        const int item = (seed + s) % 8;
        text += "[" + std::to_string(s) + "] = { " + items[item][0] + ", " + std::to_string(1 + (seed * s) % 20) +
                ", 2, \"" + link(item) + "\" }, ";
    }
    return text;
}

// One account file's text: the details and inventory of `count` characters from `first` on.
std::string account_text(int first, int count, long long now) {
    const long long today = now / 86400;
    std::string alts = "\t[\"alts\"] = { [\"realms\"] = {\n";
    std::string inventory = "\t[\"inventory\"] = {\n";
    std::string gold = "\t[\"musterGold\"] = { [\"chars\"] = {\n";
    for (int r = 0; r < 5; ++r) {
        const std::string realm = std::string("[\"") + realms[r] + "\"] = {\n";
        alts += "\t\t" + realm;
        inventory += "\t\t" + realm;
        gold += "\t\t" + realm;
        for (int i = first + r; i < first + count; i += 5) {
            const std::string name = "[\"" + name_of(i) + "\"]";
            const auto& cls = classes[i % 9];
            const std::string t = std::to_string(now - 3600LL * (i % 500));
            alts +=
                "\t\t\t" + name + " = { [\"faction\"] = \"" + (i % 2 ? "Horde" : "Alliance") +
                "\", [\"race\"] = \"Human\", [\"class\"] = \"" + cls[0] + "\", [\"classFile\"] = \"" + cls[1] +
                "\", [\"level\"] = " + std::to_string(1 + i % 60) +
                ", [\"money\"] = " + std::to_string(1000LL * ((i * 7919) % 100000)) + ", [\"t\"] = " + t +
                ", [\"zone\"] = \"Stonehaven\", [\"played\"] = { [\"total\"] = " + std::to_string(3600 * (i % 900)) +
                ", [\"at\"] = " + t +
                " }, [\"profs\"] = { [\"prim\"] = { { \"Tailoring\", 150, 300 }, { \"Mining\", 75, 150 } } }, "
                "[\"gear\"] = { [1] = \"" +
                link(i % 8) + "\", [5] = \"" + link((i + 3) % 8) + "\" } },\n";
            inventory += "\t\t\t" + name + " = { [\"t\"] = " + t + ", [\"bankSeen\"] = " + t +
                         ", [\"bags\"] = { [0] = { [\"size\"] = 16, " + bag_slots(i, 16) +
                         "} }, [\"bank\"] = { [-1] = { [\"size\"] = 28, " + bag_slots(i + 1, 8) + "} } },\n";
            gold += "\t\t\t" + name + " = { ";
            for (int d = 0; d < 30; ++d)
                gold += "{ " + std::to_string(today - 29 + d) + ", " + std::to_string(100000LL * (i % 50 + d)) + " }, ";
            gold += "},\n";
        }
        alts += "\t\t},\n";
        inventory += "\t\t},\n";
        gold += "\t\t},\n";
    }
    return "CorvaneSuiteDB = {\n" + alts + "\t} },\n" + inventory + "\t},\n" + gold + "\t} },\n}\n";
}

bool write_file(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

// Runs the event loop until `done` or the time-out; then `extra_ms` more, so the page paints.
bool settle(const std::function<bool()>& done, int extra_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 600000) return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    clock.restart();
    while (clock.elapsed() < extra_ms)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    hubui::theme::apply_theme(app);
    const int characters = argc > 1 ? std::max(0, std::atoi(argv[1])) : 2000;
    const int files = characters == 0 ? 0 : argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const std::string large_account = argc > 3 ? argv[3] : "";
    if (characters == 0 && large_account.empty()) return 1;
    // With no characters of its own the Muster page is measured over the account file alone, and
    // the planners are left out; otherwise the file is for the planners.
    const char* extra_account = characters == 0 ? large_account.c_str() : nullptr;
    const int runs = 9;

    char pattern[] = "/tmp/muster-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    const fs::path root = pattern;
    const fs::path game = root / "World of Warcraft";
    const long long now = static_cast<long long>(std::time(nullptr));
    std::uintmax_t bytes = 0;
    for (int f = 0; f < files; ++f) {
        const int first = characters * f / files;
        const int count = characters * (f + 1) / files - first;
        const fs::path file = game / (f % 2 ? "_forever_" : "_classic_era_") / "WTF/Account" /
                              ("ACCT" + std::to_string(f + 1)) / "SavedVariables/CorvaneSuite.lua";
        const std::string text = account_text(first, count, now);
        if (!write_file(file, text)) return 1;
        bytes += text.size();
    }
    if (extra_account != nullptr) {
        const fs::path copy = game / "_forever_/WTF/Account/BIGTRADER/SavedVariables/CorvaneSuite.lua";
        std::error_code ec;
        fs::create_directories(copy.parent_path(), ec);
        if (!fs::copy_file(extra_account, copy, ec)) {
            std::fprintf(stderr, "muster_page: %s could not be copied\n", extra_account);
            return 1;
        }
        bytes += fs::file_size(copy, ec);
    }
    fs::create_directories(game / "_forever_/Interface/AddOns");
    fs::create_directories(game / "_classic_era_/Interface/AddOns");

    std::unique_ptr<lw::IFileSystem> files_system = lw::make_real_file_system();
    std::unique_ptr<lw::IWowProcess> wow = lw::make_real_wow_process();
    std::unique_ptr<lw::IClock> clock = lw::make_system_clock();
    hub::HubSetup setup;
    setup.fs = files_system.get();
    setup.wow = wow.get();
    setup.clock = clock.get();
    setup.game_folder = game.string();
    hub::Hub hub(setup);
    hub.scan_games();

    bench::StallTicker ticker;
    const auto step = [&ticker](const char* name) {
        std::printf("%-22s %10.1f ms\n", name, ticker.longest_ms());
        std::fflush(stdout);
        ticker.reset();
    };
    std::printf("%d characters in %d account files%s, %.1f MiB\n", characters, files,
                extra_account != nullptr ? " and the account BIGTRADER" : "",
                static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::printf("%-22s %10s\n", "step", "longest gap");

    settle([] { return true; }, 300);
    ticker.reset();
    hubui::mus::MusterPage page(hub, hubui::mus::MusterPage::Options{});
    page.resize(1180, 760);
    const auto read_shown = [&page] { return page.has_data() && !page.reading(); };
    settle([] { return true; }, 300);
    step("built");
    QElapsedTimer wall;
    wall.start();
    page.show();
    if (!settle(read_shown, 0)) return 1;
    const double first_ms = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    settle([] { return true; }, 500);
    step("first fill");
    const int listed = page.character_list()->rowCount();
    if (extra_account == nullptr ? listed != characters : listed <= characters) {
        std::fprintf(stderr, "muster_page: %d rows shown of %d characters\n", listed, characters);
        return 1;
    }
    std::printf("%d characters listed\n", listed);

    page.refresh(false);
    settle(read_shown, 500);
    step("nothing changed");

    page.refresh(true);
    settle(read_shown, 500);
    step("forced refresh");
    // A picker choice fills the list again; every realm again after it.
    QComboBox* realm = page.findChild<QComboBox*>(QStringLiteral("musRealm"));
    if (realm == nullptr || realm->count() < 2) return 1;
    realm->setCurrentIndex(1);
    settle([] { return true; }, 300);
    realm->setCurrentIndex(0);
    settle([] { return true; }, 300);
    step("picker, twice");
    std::printf("first read and fill, wall time: %.1f ms\n", first_ms);

    std::printf("\n%-12s %12s %12s\n", "sort by", "median ms", "slowest ms");
    QHeaderView* header = page.character_list()->horizontalHeader();
    double slowest_median = 0;
    ticker.reset();
    for (int column = 0; column < page.character_list()->columnCount(); ++column) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer timer;
            timer.start();
            Q_EMIT header->sectionClicked(column);
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            QApplication::processEvents();
        }
        const double median = median_of(times);
        slowest_median = std::max(slowest_median, median);
        std::printf("%-12s %12.1f %12.1f\n",
                    page.character_list()->horizontalHeaderItem(column)->text().toUtf8().constData(), median,
                    *std::max_element(times.begin(), times.end()));
    }
    std::printf("slowest sort median %.1f ms (target below 30 ms); longest gap while sorting %.1f ms\n", slowest_median,
                ticker.longest_ms());

    // The Talent planner as the window opens it: made when it is first chosen, then reloaded, its
    // characters read on a worker of its own; then chosen again with nothing changed on disk. With
    // a large account file, the same again once that file is in the Classic game folder.
    if (characters == 0) {
        std::error_code ec;
        fs::remove_all(root, ec);
        return 0;
    }
    std::printf("\n%-40s %12s\n", "the planners on the same files", "longest gap");
    page.hide();
    const auto talent_planner_opened = [&](const std::string& name, const std::string& again) {
        settle([] { return true; }, 300);
        ticker.reset();
        QElapsedTimer until_listed;
        until_listed.start();
        hubui::TalentPage talents(hub);
        talents.resize(1180, 760);
        talents.show();
        talents.reload();
        settle([&talents] { return !talents.reading(); }, 0);
        const double listed_ms = static_cast<double>(until_listed.nsecsElapsed()) / 1e6;
        settle([] { return true; }, 300);
        std::printf("%-40s %9.1f ms (%zu characters, listed after %.0f ms)\n", name.c_str(), ticker.longest_ms(),
                    talents.characters().size(), listed_ms);
        ticker.reset();
        talents.reload();
        settle([&talents] { return !talents.reading(); }, 300);
        std::printf("%-40s %9.1f ms\n", again.c_str(), ticker.longest_ms());
    };
    talent_planner_opened("talent planner first open", "talent planner chosen (reload)");
    if (!large_account.empty()) {
        const fs::path big = game / "_classic_era_/WTF/Account/BIGTRADER/SavedVariables/CorvaneSuite.lua";
        std::error_code copied;
        fs::create_directories(big.parent_path(), copied);
        fs::copy_file(large_account, big, fs::copy_options::overwrite_existing, copied);
        if (copied) return 1;
        const std::string mib = std::to_string(fs::file_size(big) / (1024 * 1024)) + " MiB";
        talent_planner_opened("talent planner first open, " + mib + " file",
                              "talent planner chosen again, " + mib + " file");
        fs::remove(big, copied);
    }
    // Send to game and the Profession planner, each as the window opens it.
    const auto send_page_opened = [&](const std::string& suffix) {
        hubui::SendPage send(hub.setup.fs, hub.setup.data_folder);
        send.resize(1180, 760);
        send.show();
        settle([] { return true; }, 300);
        const auto choose = [&] {
            ticker.reset();
            send.set_installs(hubui::send_targets_from_scan(*hub.scan()));
            settle([&send] { return !send.reading(); }, 300);
        };
        choose();
        std::printf("%-40s %9.1f ms (%d in the list)\n", ("send to game first open" + suffix).c_str(),
                    ticker.longest_ms(), send.character_picker()->count());
        choose();
        std::printf("%-40s %9.1f ms\n", ("send to game chosen again" + suffix).c_str(), ticker.longest_ms());
    };
    const auto profession_planner_opened = [&](const std::string& suffix) {
        settle([] { return true; }, 300);
        ticker.reset();
        // The window builds a page when it is first shown: the build is part of the first open.
        hubui::prof::ProfessionsPage professions(hub);
        professions.resize(1180, 760);
        professions.show();
        settle([&professions] { return !professions.reading(); }, 300);
        std::printf("%-40s %9.1f ms (%zu characters)\n", ("profession planner opened" + suffix).c_str(),
                    ticker.longest_ms(), professions.characters().size());
        // The first plan reads the prices (the in-game scans of every account file) and, with a
        // character, its recipes; the plan follows once they are in.
        const auto choose = [&professions, &ticker](const char* name, int item) {
            QComboBox* box = professions.findChild<QComboBox*>(QString::fromLatin1(name));
            if (box == nullptr || item < 0 || box->count() <= item) return false;
            ticker.reset();
            box->setCurrentIndex(item);
            Q_EMIT box->activated(item);
            settle([&professions] { return !professions.reading(); }, 300);
            return professions.plan().planned;
        };
        QComboBox* profession = professions.findChild<QComboBox*>(QStringLiteral("profProfession"));
        if (profession == nullptr || !choose("profProfession", profession->findText(QStringLiteral("Tailoring"))))
            return false;
        std::printf("%-40s %9.1f ms\n", ("  Tailoring chosen" + suffix).c_str(), ticker.longest_ms());
        if (!choose("profCharacter", 1)) return false;
        std::printf("%-40s %9.1f ms\n", ("  a character chosen" + suffix).c_str(), ticker.longest_ms());
        return true;
    };
    send_page_opened("");
    if (!profession_planner_opened("")) {
        std::fprintf(stderr, "muster_page: the Profession planner made no plan\n");
        return 1;
    }
    if (!large_account.empty()) {
        std::vector<fs::path> copies;
        std::error_code copied;
        for (const char* flavour : {"_forever_", "_classic_era_"}) {
            copies.push_back(game / flavour / "WTF/Account/BIGTRADER/SavedVariables/CorvaneSuite.lua");
            fs::create_directories(copies.back().parent_path(), copied);
            fs::copy_file(large_account, copies.back(), fs::copy_options::overwrite_existing, copied);
            if (copied) return 1;
        }
        const std::string suffix = ", " + std::to_string(fs::file_size(copies.front()) / (1024 * 1024)) + " MiB x 2";
        send_page_opened(suffix);
        if (!profession_planner_opened(suffix)) return 1;
        for (const fs::path& copy : copies)
            fs::remove(copy, copied);
    }

    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
