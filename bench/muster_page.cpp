// The Muster page's longest GUI stall with many characters, offscreen:
//
//   muster_page [characters] [files] [account file]
//
// Writes `files` (20) account files holding `characters` (2,000) characters between them into a
// temporary game folder (both games, each character with details, played time, professions, worn
// gear, bags and bank of 24 stacks and a gold history of 30 days); with `account file` (an account
// file as gen_saved_vars writes it with "account": at 25 MiB, 1,246 characters on 104 realms) a
// copy of it as the WoW Forever account BIGTRADER beside them, and with 0 characters that file
// alone. It builds a Hub on that folder and the page on the Hub, 1180 x 760 px with the program's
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
    const char* extra_account = argc > 3 ? argv[3] : nullptr;
    if (characters == 0 && extra_account == nullptr) return 1;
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

    // The two planners read every character of the same files on the GUI thread when they are
    // chosen: the Talent planner's list of characters, the Profession planner's list with a plan.
    std::printf("\n%-40s %12s\n", "the planners on the same files", "longest gap");
    {
        page.hide();
        hubui::TalentPage talents(hub);
        talents.resize(1180, 760);
        talents.show();
        settle([] { return true; }, 300);
        ticker.reset();
        talents.reload();
        settle([] { return true; }, 300);
        std::printf("%-40s %9.1f ms (%zu characters)\n", "talent planner chosen (reload)", ticker.longest_ms(),
                    talents.characters().size());
    }
    {
        hubui::prof::ProfessionsPage professions(hub);
        professions.resize(1180, 760);
        settle([] { return true; }, 300);
        ticker.reset();
        professions.show();
        settle([] { return true; }, 300);
        std::printf("%-40s %9.1f ms (%zu characters)\n", "profession planner shown", ticker.longest_ms(),
                    professions.characters().size());
    }

    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
