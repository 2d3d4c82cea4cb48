#pragma once

// Reads one profession data text (the compiled-in resource of one game) into the planner's data.
// A pure function: no state, no files, any thread.

#include <optional>
#include <string>
#include <string_view>

#include "core/luatext/lua_reader.h"
#include "planners/professions/prof_data.h"

namespace hub {

// Exactly one of the two is meaningful: the data on success, one sentence otherwise.
struct ProfDataResult {
    std::optional<ProfData> data;
    std::string error;
};

// What the text may hold at most; the shipped text is about 1 MB.
inline constexpr lw::LuaLimits profession_text_limits{2'000'000, 1'048'576, 1'000'000};

// The table `CorvaneHubProfessions` of the text. Refuses only what the planner cannot work without:
// a text that is not plain data, no table, another format, no game, unusable planner numbers, no
// professions, or a profession offered that has no ranks or no known kind.
ProfDataResult read_profession_data(std::string_view text);

}  // namespace hub
