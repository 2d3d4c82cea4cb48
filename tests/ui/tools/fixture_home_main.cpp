// Writes a fixture home for real runs of the program (see fixture_home.h):
//
//   fixture_home <home folder> [--history] [--archive <sessions>,<deaths>]
//
// HOME must already name that folder (tests/ui/tools/fixture_env.sh sets it and the XDG folders),
// so the history's jobs write where the program will look; a folder that is not empty is refused.
// With --archive the Hub's archive holds that many sessions and deaths. Prints the game folder
// and the release zip, one a line.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/ui/tools/fixture_home.h"

int main(int argc, char** argv) {
    bool history = false;
    int sessions = -1;
    int deaths = -1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--history") == 0) {
            history = true;
        } else if (std::strcmp(argv[i], "--archive") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%d,%d", &sessions, &deaths) == 2 && sessions >= 0 && deaths >= 0) {
            ++i;
        } else {
            sessions = -2;
            break;
        }
    }
    if (argc < 2 || sessions == -2) {
        std::fprintf(stderr, "usage: fixture_home <home folder> [--history] [--archive <sessions>,<deaths>]\n");
        return 2;
    }
    const std::string home = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    const char* env_home = std::getenv("HOME");
    // Never the user's own home: the history's jobs write to the folders HOME leads to.
    if (env_home == nullptr || !std::filesystem::equivalent(env_home, home, ec)) {
        std::fprintf(stderr, "fixture_home: HOME must name %s (source tests/ui/tools/fixture_env.sh)\n", argv[1]);
        return 2;
    }
    hubui::tools::FixtureHome fixture;
    std::string error;
    if (!hubui::tools::write_fixture_home(home, history, fixture, error) ||
        (sessions >= 0 && !hubui::tools::write_fixture_archive(sessions, deaths, error))) {
        std::fprintf(stderr, "fixture_home: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n%s\n", fixture.game_folder.c_str(), fixture.release_zip.c_str());
    return 0;
}
