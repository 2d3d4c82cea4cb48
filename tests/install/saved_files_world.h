#pragma once

// Game folders with the suite's saved files, a backups folder and a data folder, over a file
// system, a game process and a clock that the tests control.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw::test {

inline const std::string stamp_now = "2026-01-02_03-04-05";

// The account file as the suite leaves it: its main table and its auction table.
inline const std::string account_text =
    "CorvaneSuiteDB = {\n"
    "\t[\"gold\"] = 100,\n"
    "}\n"
    "CorvaneSuiteAuctionDB = {\n"
    "\t[\"scans\"] = 3,\n"
    "}\n";

class SavedFilesWorld {
public:
    SavedFilesWorld() {
        game = temp.make_dir("games/World of Warcraft");
        backups = temp.make_dir("backups");
        data = temp.make_dir("data");
    }

    // A second game folder, as on another drive.
    std::string second_game() { return temp.make_dir("volumes/D/World of Warcraft"); }

    static lw::SavedVarsFile account_file(const std::string& game_folder, lw::Flavor flavor, std::string account,
                                          bool legacy = false) {
        lw::SavedVarsFile file;
        file.folder = game_folder + "/" + lw::flavor_folder_name(flavor);
        file.flavor = flavor;
        file.legacy = legacy;
        file.scope = 0;
        file.account = std::move(account);
        return file;
    }
    static lw::SavedVarsFile character_file(const std::string& game_folder, lw::Flavor flavor, std::string account,
                                            std::string realm, std::string character, bool legacy = false) {
        lw::SavedVarsFile file = account_file(game_folder, flavor, std::move(account), legacy);
        file.scope = 1;
        file.realm = std::move(realm);
        file.character = std::move(character);
        return file;
    }

    // Writes the file at its full path (folders made as needed); returns that path.
    static std::string put(const lw::SavedVarsFile& file, std::string_view text) { return put(file.full_path(), text); }
    static std::string put(const std::string& path, std::string_view text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return path;
    }
    static std::string read(const std::string& path) { return lw::test::TempFolder::read(path); }
    static bool exists(const std::string& path) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    }
    // Names in a folder, sorted; empty when it is missing.
    static std::vector<std::string> names_in(const std::string& folder) {
        return lw::test::TempFolder::names_in_or_none(folder);
    }
    // The journal's lines; empty when there is none.
    std::vector<std::string> journal_lines() const {
        std::vector<std::string> lines;
        std::ifstream in(data + "/journal.log", std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    lw::test::TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock{{stamp_now}};
    std::string game;
    std::string backups;
    std::string data;
};

}  // namespace lw::test
