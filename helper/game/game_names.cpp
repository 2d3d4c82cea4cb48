/*
 * Tests a process name against a fixed table, entry by entry until one matches; null and empty
 * names are turned away first, so the comparison always gets a real string.
 */
#include "helper/game/game_names.h"

#include <string_view>

#include "core/base/ascii_case.h"

namespace helper {
namespace {

constexpr std::string_view kGameNames[] = {"WowClassic.exe", "WowClassicT.exe", "WowClassicB.exe", "Wow.exe",
                                           "WowT.exe",       "WowB.exe",        "WowForever.exe"};

}  // namespace

bool is_game_process_name(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    for (const std::string_view game : kGameNames) {
        if (lw::same_ignoring_ascii_case(name, game)) return true;
    }
    return false;
}

}  // namespace helper
