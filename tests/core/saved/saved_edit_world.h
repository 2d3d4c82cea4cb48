#pragma once

// A game install with one suite file, a backups folder and an editor over a file system, a game
// process and a clock that the tests control.

#include <string>
#include <vector>

#include "core/saved/saved_file_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw::test {

inline const std::string saved_old_text =
    "\n"
    "CorvaneSuiteDB = {\n"
    "\t[\"profileKeys\"] = {\n"
    "\t\t[\"Aldra - Mistvale\"] = \"Default\",\n"
    "\t},\n"
    "\t[\"gold\"] = 100,\n"
    "}\n"
    "CorvaneSuiteAuctionDB = {\n"
    "\t[\"scans\"] = 3,\n"
    "};  -- the game never writes comments, but the editor keeps any byte outside the table\n";

inline const std::string saved_restore_text = "CorvaneSuiteDB = {\n\t[\"gold\"] = 250,\n}\n\n";

class SavedEditWorld {
public:
    explicit SavedEditWorld(std::vector<std::string> stamps = {"2026-01-02_03-04-05"}) : clock(std::move(stamps)) {
        file.folder = tmp.make_dir("World of Warcraft/_forever_");
        file.flavor = Flavor::forever;
        file.account = "ACCT1";
        path = file.full_path();
        tmp.write("World of Warcraft/_forever_/" + file.relative_path(), saved_old_text);
        backups = tmp.make_dir("Lanternway Backups");
        writer.fs = &fs;
        writer.wow = &wow;
        writer.clock = &clock;
        writer.backups_folder = backups;
    }

    std::string live() const { return TempFolder::read(path); }
    std::string saved_folder() const { return path.substr(0, path.rfind('/')); }
    // What a restore of saved_restore_text must leave: every byte outside the table as it was.
    static std::string restored_text() {
        std::string text = saved_old_text;
        const std::size_t start = text.find("CorvaneSuiteDB");
        const std::size_t end = text.find("}\n", start) + 1;
        return text.replace(start, end - start, "CorvaneSuiteDB = {\n\t[\"gold\"] = 250,\n}");
    }
    // Names in a folder, sorted; empty when it is missing.
    static std::vector<std::string> names_in(const std::string& folder) { return TempFolder::names_in_or_none(folder); }
    std::vector<std::string> temporary_leftovers() const {
        std::vector<std::string> out;
        for (const std::string& name : names_in(saved_folder())) {
            if (name.find(".lw-") != std::string::npos) out.push_back(name);
        }
        return out;
    }

    TempFolder tmp;
    FaultyFileSystem fs;
    FakeWowProcess wow;
    FixedClock clock;
    SavedVarsFile file;
    std::string path;
    std::string backups;
    SavedFileWriter writer;
};

}  // namespace lw::test
