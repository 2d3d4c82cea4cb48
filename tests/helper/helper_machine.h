#pragma once

// A user's machine in a temporary folder for the helper's end-to-end tests: home, config, data
// and runtime folders, a helper folder with a copy of the helper and a stand-in hub, a Wine
// prefix, and game processes that are copies of /bin/sleep named like the game. The helper under
// test sees only these games: its process table is a folder of links to their /proc entries.

#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/pause_marker.h"
#include "helper/run/single_instance.h"
#include "tests/helper/helper_processes.h"
#include "tests/support/temp_folder.h"

namespace helper::test {

class HelperMachine {
public:
    HelperMachine() {
        tmp.make_dir("home");
        tmp.make_dir("config");
        tmp.make_dir("proc");
        ::chmod(tmp.make_dir("run").c_str(), 0700);
        tmp.link("../drive_c", "prefix/dosdevices/c:");
    }

    std::string at(const std::string& relative) const { return tmp.at(relative); }
    std::string data_folder() const { return tmp.at("data/CorvaneHub"); }
    std::string marker() const { return data_folder() + "/" + lw::kPauseMarkerName; }
    bool marker_exists() const { return std::filesystem::exists(marker()); }
    void write_marker() const { ASSERT_EQ(lw::write_pause_marker(data_folder().c_str()), 0); }
    std::string lock_file() const { return tmp.at(std::string("run/") + kLockFileName); }

    // The environment of the user's session, and of everything the helper starts.
    std::vector<std::string> environment() const {
        std::vector<std::string> env{"PATH=/usr/bin:/bin",
                                     "HOME=" + tmp.at("home"),
                                     "XDG_CONFIG_HOME=" + tmp.at("config"),
                                     "XDG_DATA_HOME=" + tmp.at("data"),
                                     "XDG_RUNTIME_DIR=" + tmp.at("run"),
                                     "CORVANE_TEST_PROC=" + tmp.at("proc"),
                                     "CORVANE_TEST_HELPER_PERIODS=20,20,5,20"};
        pass_on_sanitizer_options(env);
        return env;
    }

    // The helper folder: the helper's code under the helper's name, and a hub that records.
    std::string install_helper(const std::string& program) const {
        const std::string helper = tmp.at("bin/Corvane Hub Helper");
        copy_program(program, helper);
        write_stand_in_hub(tmp.at("bin/corvane-hub"), hub_record());
        return helper;
    }
    std::string hub_record() const { return tmp.at("hub-runs"); }
    // The lines the hub has finished writing.
    std::vector<std::string> hub_runs() const {
        const std::string text = read_file(hub_record());
        return lines_of(text.substr(0, text.rfind('\n') + 1));
    }
    std::string hub_line(pid_t game) const {
        return tmp.at("bin/corvane-hub") + " --background --wow-pid " + std::to_string(game);
    }

    // A game: the copy of sleep lies at `image` (under the temporary folder); argv[0] is `argv0`
    // (the Windows path under Wine), with WINEPREFIX when `wine`.
    std::unique_ptr<Child> start_game(const std::string& image, const std::string& argv0, bool wine) {
        copy_program("/bin/sleep", tmp.at(image));
        std::vector<std::string> env{"PATH=/usr/bin:/bin"};
        if (wine) env.push_back("WINEPREFIX=" + tmp.at("prefix"));
        auto game = std::make_unique<Child>();
        if (!game->start(tmp.at(image), {argv0, "600"}, env)) ADD_FAILURE() << "cannot start " << image;
        tmp.link("/proc/" + std::to_string(game->pid()), "proc/" + std::to_string(game->pid()));
        return game;
    }
    // World of Warcraft under Wine, its program named in comm and in argv[0].
    std::unique_ptr<Child> start_forever_under_wine() {
        return start_game("prefix/drive_c/Games/World of Warcraft/_forever_/WowForever.exe",
                          "C:\\Games\\World of Warcraft\\_forever_\\WowForever.exe", true);
    }
    // Wine's loader keeps its own comm; only argv[0] names the game.
    std::unique_ptr<Child> start_classic_era_under_wine() {
        tmp.write("prefix/drive_c/Games/World of Warcraft/_classic_era_/WowClassic.exe", "MZ");
        return start_game("prefix/drive_c/wine/wine64-preloader",
                          "C:\\Games\\World of Warcraft\\_classic_era_\\WowClassic.exe", true);
    }
    // A flavour Corvane Hub does not serve.
    std::unique_ptr<Child> start_retail() {
        return start_game("Games/World of Warcraft/_retail_/Wow.exe",
                          tmp.at("Games/World of Warcraft/_retail_/Wow.exe"), false);
    }

private:
    lw::test::TempFolder tmp;
};

}  // namespace helper::test
