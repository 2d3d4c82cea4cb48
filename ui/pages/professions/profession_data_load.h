#pragma once

// The professions page's data: each game's text read once into the planner's data. A game plans
// when its own text read, whatever became of the other's; a game without data says so instead of
// showing an empty plan.

#include <map>
#include <string>
#include <string_view>

#include "planners/professions/prof_data.h"
#include "ui/pages/professions/profession_resources.h"

namespace hubui::prof {

struct LoadedProfessionData {
    // By the data's own game text ("era", "forever").
    std::map<std::string, hub::ProfData> data;
    // The reader's sentence, by the game the refused text was given for.
    std::map<std::string, std::string> errors;
};

LoadedProfessionData load_profession_data(const ProfessionTexts& texts);

// What the page shows in place of a plan for a game without data: the reader's sentence when
// that game's text was refused, else that this build has no data for it.
std::string missing_data_text(const LoadedProfessionData& loaded, std::string_view game);

}  // namespace hubui::prof
