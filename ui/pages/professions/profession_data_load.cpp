/*
 * Reads each game's text into planner data and keeps either the data or the reader's error. Errors
 * are filed under the game the text was given for, data under the game the text itself names.
 */
#include "ui/pages/professions/profession_data_load.h"

#include <utility>

#include "planners/professions/data/prof_data_reader.h"
#include "planners/professions/texts/prof_texts.h"

namespace hubui::prof {

LoadedProfessionData load_profession_data(const ProfessionTexts& texts) {
    LoadedProfessionData loaded;
    for (const auto& [game, text] : texts) {
        hub::ProfDataResult read = hub::read_profession_data(text);
        if (!read.data) {
            loaded.errors[game] = read.error;
            continue;
        }
        // Taken out first, because the next line moves the whole data away. If two texts name the
        // same game, the later one replaces the earlier.
        std::string own_game = read.data->game;
        loaded.data.insert_or_assign(std::move(own_game), std::move(*read.data));
    }
    return loaded;
}

std::string missing_data_text(const LoadedProfessionData& loaded, std::string_view game) {
    const auto error = loaded.errors.find(std::string(game));
    if (error != loaded.errors.end()) return error->second;
    return hub::no_profession_data_text(game);
}

}  // namespace hubui::prof
