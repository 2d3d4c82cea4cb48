#pragma once

// A Hub over a SavedFilesWorld: its file system, game process, clock and folders, with the game
// search pointed at the world's game folders.

#include "hub/hub_setup.h"
#include "tests/install/saved_files_world.h"

namespace hub::test {

inline HubSetup setup_of(lw::test::SavedFilesWorld& w) {
    HubSetup s;
    s.fs = &w.fs;
    s.wow = &w.wow;
    s.clock = &w.clock;
    s.backups_folder = w.backups;
    s.data_folder = w.data;
    s.temp_folder = w.temp.make_dir("tmp");
    s.direct_root = w.temp.at("games");
    // A second game folder is found here when a test makes one.
    s.volumes_root = w.temp.make_dir("volumes");
    return s;
}

}  // namespace hub::test
