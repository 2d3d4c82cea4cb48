#include <gtest/gtest.h>

#include "helper/game/game_names.h"

namespace helper {
namespace {

TEST(HelperGameNames, FollowedNames) {
    for (const char* name : {"WowClassic.exe", "WowClassicT.exe", "WowClassicB.exe", "Wow.exe", "WowT.exe", "WowB.exe",
                             "WowForever.exe", "WOWCLASSIC.EXE", "wowclassic.exe", "wOWfOREVER.eXE", "wowb.EXE"}) {
        EXPECT_TRUE(is_game_process_name(name)) << name;
    }
    // Running games elsewhere, but not followed; near misses; a letter outside ASCII.
    for (const char* name :
         {"Wow-64.exe", "WowForeverT.exe", "WowForever", "Wow.ex", "Wow.exe ", " Wow.exe", "xWow.exe", "Wow.exex",
          "WowClassic.exe\n", "Launcher.exe", "Wow\xC3\xA9.exe", "W\xC3\xB6w.exe", "WowClassic", ""}) {
        EXPECT_FALSE(is_game_process_name(name)) << name;
    }
    EXPECT_FALSE(is_game_process_name(nullptr));
}

}  // namespace
}  // namespace helper
