#pragma once

// A home folder for real runs of the program under a test X server: a Wine prefix whose
// "Program Files (x86)" holds one game folder with both flavours (their programs, settings and
// add-ons), the suite installed in each, and the suite's saved files with characters, gold, bags,
// deaths and sessions, so that every page has something to show. A release zip waits in
// Downloads. With history, the Hub's own jobs have run on it first: two "Back up now" copies and
// an update, so the journal, the backup list and the restore pickers are filled.
//
// The home is found the way the program finds it: the caller points HOME and the XDG folders at
// it (tests/ui/tools/fixture_env.sh), and the data and backups folders come from the same
// functions main uses.

#include <string>

namespace hubui::tools {

struct FixtureHome {
    std::string game_folder;
    std::string release_zip;  // the newer release, never installed
};

// The version installed in both flavours, the one the history's update installs into WoW Forever,
// and the one of the zip left in Downloads.
inline constexpr const char* fixture_installed_version = "1.0.0";
inline constexpr const char* fixture_updated_version = "2.0.0";
inline constexpr const char* fixture_zip_version = "2.1.0";

// Writes the home into `home`, which must be an existing, empty folder. Gives false with a
// sentence in `error` when anything fails.
bool write_fixture_home(const std::string& home, bool with_history, FixtureHome& out, std::string& error);

// Fills the Hub's archive in the data folder with that many sessions and deaths of the home's
// characters, as years of play leave it (the suite's own lists hold only the newest few). Run it
// after write_fixture_home; gives false with a sentence in `error` when anything fails.
bool write_fixture_archive(int sessions, int deaths, std::string& error);

}  // namespace hubui::tools
