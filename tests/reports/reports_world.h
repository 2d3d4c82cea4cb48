#pragma once

// A computer with one game folder of both flavours, each holding the plans add-on's AddOns folder
// and the saved files of one account (ACCTFOREVER in WoW Forever, ACCTERA in Classic Era), the
// Hub's data and backups folders beside it, a game process and a clock the test controls, and the
// report sender over them. Saved files are written from values, as the game would leave them.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "core/saved/saved_file_writer.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "core/value/value.h"
#include "reports/config/report_config.h"
#include "reports/pass/report_sender.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/reports/fake_report_poster.h"
#include "tests/support/temp_folder.h"

namespace lw::test {

// A table of these entries, in this order.
inline Value T(std::initializer_list<std::pair<Value, Value>> entries) {
    Entries list;
    for (const auto& entry : entries)
        list.emplace_back(entry.first, entry.second);
    return value_from_table(std::move(list));
}
// A table keyed 1..n.
inline Value A(std::initializer_list<Value> items) {
    Entries list;
    double n = 0;
    for (const Value& item : items)
        list.emplace_back(Value(++n), item);
    return value_from_table(std::move(list));
}
inline Value A(const std::vector<Value>& items) {
    Entries list;
    double n = 0;
    for (const Value& item : items)
        list.emplace_back(Value(++n), item);
    return value_from_table(std::move(list));
}

inline constexpr const char* forever_account = "ACCTFOREVER";
inline constexpr const char* era_account = "ACCTERA";
inline constexpr double t0 = 1'750'000'000;

class ReportsWorld {
public:
    ReportsWorld() {
        game = temp.make_dir("games/World of Warcraft");
        temp.make_dir("games/World of Warcraft/_forever_/Interface/AddOns");
        temp.make_dir("games/World of Warcraft/_classic_era_/Interface/AddOns");
        data = temp.make_dir("data");
        backups = temp.make_dir("backups");
        store = HubStore{&fs, data};
        writer = SavedFileWriter{&fs, &wow, &clock, backups, 5, {}};
    }

    SavedVarsFile account_file(Flavor flavor, const std::string& account, bool legacy = false) const {
        SavedVarsFile file;
        file.folder = game + "/" + flavor_folder_name(flavor);
        file.flavor = flavor;
        file.legacy = legacy;
        file.scope = 0;
        file.account = account;
        return file;
    }
    SavedVarsFile forever() const { return account_file(Flavor::forever, forever_account); }
    SavedVarsFile era() const { return account_file(Flavor::classic_era, era_account); }
    WowFlavor flavour(Flavor flavor) const { return WowFlavor{flavor, game + "/" + flavor_folder_name(flavor)}; }

    // Writes the file with its main table and its reports table (under the name of its kind); gives
    // the text written.
    std::string put(const SavedVarsFile& file, const Value& reports) const {
        const std::string table = file.legacy ? "LanternwayReportsDB" : "CorvaneSuiteReportsDB";
        const std::string main = file.legacy ? "LanternwayDB" : "CorvaneSuiteDB";
        return put_text(file,
                        print_assignment(main, T({{"gold", 100}})) + "\n" + print_assignment(table, reports) + "\n");
    }
    std::string put_text(const SavedVarsFile& file, const std::string& text) const {
        const std::string path = file.full_path();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        temp.write(path.substr(temp.path().size() + 1), text);
        return text;
    }
    // The reports table as it now stands in the file; nil when there is none.
    Value reports_in(const SavedVarsFile& file) const {
        const LuaParseResult parsed = parse_lua_text(text_of(file), lua_file_limits);
        const LuaAssignment* found =
            find_assignment(parsed.assignments, file.legacy ? "LanternwayReportsDB" : "CorvaneSuiteReportsDB");
        return found != nullptr ? found->value : Value();
    }
    std::string text_of(const SavedVarsFile& file) const { return TempFolder::read(file.full_path()); }

    ReportSender sender() { return ReportSender{&fs, &wow, &writer, &store}; }
    static ReportConfig settings() { return default_report_config(); }
    ReportPass run(const std::vector<SavedVarsFile>& files, IReportPoster* poster, double now = t0,
                   const ReportConfig& config = settings()) {
        return sender().run(files, config, poster, now);
    }

    // Every file under the data folder and the game folder, by path.
    std::vector<std::pair<std::string, std::string>> files_written() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& root : {data, game, backups}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) out.emplace_back(entry.path().string(), TempFolder::read(entry.path()));
            }
        }
        return out;
    }
    std::vector<std::string> backup_folders() const { return TempFolder::names_in_or_none(backups); }
    bool store_exists(const std::string& name) const { return std::filesystem::exists(data + "/" + name + ".lua"); }

    TempFolder temp;
    FaultyFileSystem fs;
    FakeWowProcess wow;
    FixedClock clock{{"2026-01-02_03-04-05"}};
    std::string game;
    std::string data;
    std::string backups;
    HubStore store;
    SavedFileWriter writer;
};

}  // namespace lw::test
