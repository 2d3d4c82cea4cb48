// Times the profession planner page as the player drives it, offscreen over the shipped Classic Era
// data and a game folder of twelve saved characters on one realm and side, each with bags:
//
//   - a change of the goal (typed, then the box left) and of the strategy (picked), for every
//     profession with a character chosen, from the moment the input changes until the tables show
//     the new plan (the page plans at once; the timer also covers the event loop pass in which the
//     tables fit their rows);
//   - the first plan after the page is shown again, which reads the saved files, the prices and the
//     character's recipes afresh (all on the page's workers), until the plan is shown, and the
//     longest stall of the GUI thread meanwhile: on Classic (prices from the player's own scans,
//     none here), and, given a house summary, with that summary kept as the price server's copy of
//     the character's auction house. This build has no WoW Forever data, so that run plans with the
//     Classic text under WoW Forever's name: only the price lookup differs.
//
//   professions_page [runs] [house summary path]

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "bench/stall_ticker.h"
#include "core/store/hub_store.h"
#include "hub/hub.h"
#include "prices/client/cached_download.h"
#include "prices/net/price_fetcher.h"
#include "prices/settings/price_addresses.h"
#include "prices/settings/price_config.h"
#include "ui/pages/professions/professions_page.h"

namespace {

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;

// The house summary of gen_house_summary: its house, and a time within its 30 days.
constexpr const char* summary_house = "1234-horde";
constexpr double summary_now = 1712349000;

class NoGame final : public lw::IWowProcess {
public:
    bool is_running(const std::string&) override { return false; }
};

// Answers the house list (one Horde house, the summary's) and the summary from its file.
class KeptDocuments final : public lw::IPriceFetcher {
public:
    explicit KeptDocuments(std::string summary) : summary_(std::move(summary)) {}
    lw::HttpResult get(const std::string& url, std::int64_t) override { return answer(url); }
    lw::TaggedHttpResult get_if_changed(const std::string& url, std::int64_t, const std::string&) override {
        const lw::HttpResult plain = answer(url);
        lw::TaggedHttpResult tagged;
        tagged.status = plain.status;
        tagged.body = plain.body;
        return tagged;
    }

private:
    lw::HttpResult answer(const std::string& url) const {
        const std::string base = *lw::price_base_url(lw::built_in_price_origin(), "eu", 2);
        lw::HttpResult result;
        if (url == base + "/houses") {
            result.status = 200;
            result.body = "{\"format\":2,\"region\":\"eu\",\"updated\":1712345678,\"houses\":[{\"id\":\"" +
                          std::string(summary_house) +
                          "\",\"houseId\":1234,\"name\":\"Argent Dawn\",\"faction\":\"Horde\",\"rulesets\":[],"
                          "\"realms\":[],\"updated\":1712345678,\"summaryUpdated\":1712345678,\"itemCount\":"
                          "79000,\"listingCount\":4000000,\"commodityCount\":0}]}";
        } else if (url == base + "/house/" + summary_house + "/summary") {
            result.status = 200;
            result.body = summary_;
        }
        return result;
    }
    std::string summary_;
};

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return file ? text.str() : std::string();
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Twelve Horde characters on one realm, each with two bags of cloth, leather, ore and herbs.
std::string account_text() {
    const std::int64_t items[] = {2589, 2592, 4306, 4338, 2318, 2319, 4234, 2770, 2771, 2772, 765, 785, 2447, 3355};
    std::string alts;
    std::string bags;
    for (int c = 0; c < 12; ++c) {
        const std::string name = c == 0 ? "Tamsin" : "Alt" + std::to_string(c);
        alts +=
            "[\"" + name + "\"] = { [\"faction\"] = \"Horde\", [\"level\"] = 60, [\"classFile\"] = \"WARRIOR\" },\n";
        bags += "[\"" + name + "\"] = { [\"t\"] = 1712300000, [\"bags\"] = {\n";
        for (int bag = 0; bag < 2; ++bag) {
            bags += "[" + std::to_string(bag) + "] = { [\"size\"] = 16,\n";
            for (int slot = 1; slot <= 16; ++slot) {
                const std::int64_t item = items[(c + bag * 16 + slot) % std::size(items)];
                bags += "[" + std::to_string(slot) + "] = { " + std::to_string(item) + ", " +
                        std::to_string(1 + (c * 7 + slot) % 20) + ", 1, \"\" },\n";
            }
            bags += "},\n";
        }
        bags += "} },\n";
    }
    return "CorvaneSuiteDB = {\n[\"alts\"] = { [\"realms\"] = { [\"Stone's Reach\"] = {\n" + alts +
           "} } },\n[\"inventory\"] = { [\"Stone's Reach\"] = {\n" + bags + "} },\n}\n";
}

// A show reads the characters on the page's worker, and a plan's prices and the character's
// recipes are read on another; the list and the plan follow on the GUI thread.
void read_after_show(const hubui::prof::ProfessionsPage& page) {
    QApplication::processEvents();
    while (page.reading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Picked as the player does, until the plan of the choice is in.
void pick(QComboBox* box, const QString& text) {
    const int item = box->findText(text);
    box->setCurrentIndex(item);
    Q_EMIT box->activated(item);
    // A change that needs nothing read plans at once: nothing to wait for, and no extra pass of
    // the event loop inside the caller's timing.
    const auto* page = qobject_cast<const hubui::prof::ProfessionsPage*>(box->window());
    while (page != nullptr && page->reading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double ms_since(steady::time_point start) {
    return std::chrono::duration<double, std::milli>(steady::now() - start).count();
}

struct World {
    explicit World(const fs::path& root) {
        const fs::path game = root / "World of Warcraft";
        for (const char* flavour : {"_classic_era_", "_forever_"}) {
            write_file(game / flavour / "WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua", account_text());
            fs::create_directories(game / flavour / "Interface/AddOns");
        }
        fs::create_directories(root / "data");
        setup.fs = files.get();
        setup.wow = &wow;
        setup.clock = clock.get();
        setup.backups_folder = (root / "backups").string();
        setup.data_folder = (root / "data").string();
        setup.temp_folder = (root / "tmp").string();
        setup.game_folder = game.string();
        fs::create_directories(setup.backups_folder);
        fs::create_directories(setup.temp_folder);
        hub = std::make_unique<hub::Hub>(setup);
        hub->scan_games();
    }

    std::unique_ptr<lw::IFileSystem> files = lw::make_real_file_system();
    std::unique_ptr<lw::IClock> clock = lw::make_system_clock();
    NoGame wow;
    hub::HubSetup setup;
    std::unique_ptr<hub::Hub> hub;
};

struct Page {
    Page(World& world, hubui::prof::ProfessionTexts texts, double now) {
        hubui::prof::ProfessionsPageOptions options;
        options.texts = std::move(texts);
        options.now = [now] { return now; };
        page = std::make_unique<hubui::prof::ProfessionsPage>(*world.hub, std::move(options));
        page->resize(1000, 760);
        page->show();
        read_after_show(*page);
    }
    QComboBox* box(const char* name) const { return page->findChild<QComboBox*>(QString::fromLatin1(name)); }
    QLineEdit* edit(const char* name) const { return page->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QTableWidget* steps() const { return page->findChild<QTableWidget*>(QStringLiteral("profSteps")); }
    // The steps table holds the plan's steps, and the plan is of these inputs.
    bool shows(int goal, const char* strategy) const {
        const hub::ProfHubPlan& plan = page->plan();
        return plan.planned && plan.goal == goal && plan.result.strategy == strategy &&
               steps()->rowCount() == static_cast<int>(plan.steps.size());
    }
    std::unique_ptr<hubui::prof::ProfessionsPage> page;
};

struct Figures {
    double goal = 0;
    double strategy = 0;
};

// The goal and the strategy changed `runs` times each for one profession.
Figures time_changes(Page& page, const QString& profession, int runs, bool& ok) {
    pick(page.box("profProfession"), profession);
    pick(page.box("profStrategy"), QStringLiteral("Cheapest"));
    QLineEdit* goal = page.edit("profGoal");
    static const int goals[] = {300, 225, 275, 150};
    std::vector<double> goal_times;
    for (int i = 0; i < runs; ++i) {
        const int wanted = goals[i % 4];
        const auto start = steady::now();
        goal->setText(QString::number(wanted));
        Q_EMIT goal->editingFinished();
        QApplication::processEvents();
        goal_times.push_back(ms_since(start));
        ok = ok && page.shows(wanted, "cheapest");
    }
    goal->setText(QStringLiteral("300"));
    Q_EMIT goal->editingFinished();
    std::vector<double> strategy_times;
    for (int i = 0; i < runs; ++i) {
        const bool fastest = i % 2 == 0;
        const auto start = steady::now();
        pick(page.box("profStrategy"), fastest ? QStringLiteral("Fastest") : QStringLiteral("Cheapest"));
        QApplication::processEvents();
        strategy_times.push_back(ms_since(start));
        ok = ok && page.shows(300, fastest ? "fastest" : "cheapest");
    }
    return {median_of(goal_times), median_of(strategy_times)};
}

struct Shows {
    std::vector<double> times;  // from the show until the plan is shown
    double longest_gap = 0;     // the GUI thread's longest stall meanwhile (bench/stall_ticker.h)
};

// The page hidden and shown again `runs` times; each show plans with everything read afresh.
Shows time_shows(Page& page, int runs) {
    Shows shows;
    bench::StallTicker ticker;
    for (int i = 0; i < runs; ++i) {
        page.page->hide();
        QApplication::processEvents();
        ticker.reset();
        const auto start = steady::now();
        page.page->show();
        read_after_show(*page.page);
        shows.times.push_back(ms_since(start));
        shows.longest_gap = std::max(shows.longest_gap, ticker.longest_ms());
    }
    return shows;
}

// The offscreen platform warns at every show that it keeps no window sizes.
void quiet_offscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QStringLiteral("propagateSizeHints"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    const std::string summary_path = argc > 2 ? argv[2] : std::string();
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [runs] [house summary path]\n", argv[0]);
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quiet_offscreen);
    QApplication app(argc, argv);

    std::string pattern = (fs::temp_directory_path() / "professions-page-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path root = pattern;
    int code = 0;
    {
        World world(root);
        const hubui::prof::ProfessionTexts shipped = hubui::prof::profession_texts_from_resources();
        Page page(world, shipped, 1712349000);
        pick(page.box("profCharacter"), QStringLiteral("Tamsin (Stone's Reach)"));
        // The other characters' bags count too: the most the owned counts take.
        page.page->findChild<QCheckBox*>(QStringLiteral("profOthers"))->click();
        page.page->findChild<QCheckBox*>(QStringLiteral("profBank"))->click();

        bool ok = true;
        std::printf("%-16s %14s %14s\n", "profession", "goal median ms", "plan median ms");
        double slowest_goal = 0;
        double slowest_strategy = 0;
        const QComboBox* professions = page.box("profProfession");
        for (int item = 1; item < professions->count(); ++item) {
            const QString name = professions->itemText(item);
            const Figures figures = time_changes(page, name, runs, ok);
            slowest_goal = std::max(slowest_goal, figures.goal);
            slowest_strategy = std::max(slowest_strategy, figures.strategy);
            std::printf("%-16s %14.2f %14.2f\n", qPrintable(name), figures.goal, figures.strategy);
        }
        if (!ok) {
            std::fprintf(stderr, "a change did not show the plan of its inputs\n");
            code = 1;
        }
        const double slowest = std::max(slowest_goal, slowest_strategy);
        std::printf("slowest median of a goal or strategy change %.2f ms (target < 50 ms: %s)\n", slowest,
                    slowest < 50.0 ? "met" : "MISSED");

        pick(page.box("profProfession"), QStringLiteral("Tailoring"));
        const Shows classic = time_shows(page, runs);
        std::printf(
            "first plan after a show, Classic, Tailoring: median %.2f ms, worst %.2f ms; longest stall %.1f ms\n",
            median_of(classic.times), *std::max_element(classic.times.begin(), classic.times.end()),
            classic.longest_gap);
    }

    if (!summary_path.empty()) {
        const std::string summary = read_file(summary_path);
        if (summary.empty()) {
            std::fprintf(stderr, "cannot read %s\n", summary_path.c_str());
            fs::remove_all(root);
            return 1;
        }
        World world(root / "forever");
        // The price server's copies, kept as the Auctions page keeps them.
        const lw::HubStore store{world.files.get(), world.setup.data_folder};
        lw::Entries config;
        config.emplace_back(lw::Value("region"), lw::Value("eu"));
        store.save(lw::price_config_store, lw::value_from_table(std::move(config)), false);
        const lw::PriceConfigRead settings = lw::read_price_settings(store);
        const lw::V2PriceClient client{false, world.files.get(), &store};
        KeptDocuments server(summary);
        const bool kept =
            lw::get_houses(client, settings, "eu", &server, summary_now, 0).doc.has_value() &&
            lw::get_house_summary(client, settings, "eu", summary_house, &server, summary_now, 0).doc.has_value();
        hubui::prof::ProfessionTexts texts = hubui::prof::profession_texts_from_resources();
        std::string forever = texts["era"];
        const std::string era_field = "[\"game\"] = \"era\"";
        const std::size_t at = forever.find(era_field);
        if (at != std::string::npos) forever.replace(at, era_field.size(), "[\"game\"] = \"forever\"");
        texts["forever"] = forever;
        Page page(world, texts, summary_now);
        pick(page.box("profGame"), QStringLiteral("WoW Forever"));
        pick(page.box("profCharacter"), QStringLiteral("Tamsin (Stone's Reach)"));
        pick(page.box("profProfession"), QStringLiteral("Tailoring"));
        const bool priced = page.page->price_note()->text().startsWith(QStringLiteral("Prices: your Horde"));
        if (!kept || !priced) {
            std::fprintf(stderr, "the kept summary was not used: %s\n", qPrintable(page.page->price_note()->text()));
            code = 1;
        } else {
            const Shows forever = time_shows(page, runs);
            std::printf(
                "first plan after a show, kept house summary of %zu bytes: median %.2f ms, worst %.2f ms; longest "
                "stall "
                "%.1f ms\n",
                summary.size(), median_of(forever.times), *std::max_element(forever.times.begin(), forever.times.end()),
                forever.longest_gap);
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return code;
}
