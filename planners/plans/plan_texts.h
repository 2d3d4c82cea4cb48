#pragma once

// What the player reads about plans: the result of sending or removing one, and the labels and
// one-line summaries of the plans in a game's plan file. Plain text; the pages escape it.

#include <string>

#include "core/value/value.h"

namespace hub {

// "Classic" for 0, "WoW Forever" for any other game index.
std::string plans_flavor_name(int game);
std::string plan_count_text(unsigned count, const std::string& singular, const std::string& plural);
// The entries 1, 2, 3 ... of the table at `key`, up to the first missing one; 0 for no table there.
unsigned array_length(const lw::Value& value, const std::string& key);
// The title in double quotes; "The plan" for an empty title.
std::string plan_name_text(const std::string& title);
// A reason of the plan check as a sentence: a lower-case ASCII first letter raised, a full stop
// added unless it already ends a sentence.
std::string refusal_reasons_text(const std::string& reason);

std::string plan_kind_label(const std::string& type);
std::string plan_character_label(const std::string& character, const std::string& realm);
std::string plan_summary(const lw::Value& plan);

std::string plan_sent_text(const std::string& title, int game, bool replaced, bool restarted);
std::string plan_replaced_note(unsigned count);
std::string plan_removed_text(const std::string& title, int game);
std::string plan_gone_text(int game);
std::string plan_refused_text(const std::string& title);
std::string plan_without_game_text();
std::string game_not_found_text(int game);
std::string no_addons_folder_text(int game);
std::string plan_file_full_text(int game);
std::string plan_file_busy_text(int game);
// Another job of Corvane Hub is writing the game's plans add-on at this moment.
std::string addon_in_use_text(int game);
std::string plan_file_unreadable_text(int game);
std::string plan_file_write_failed_text(int game, bool read_back);

// A plan file that could not be read is kept as a copy before it is started again.
std::string unreadable_copy_kept_text(const std::string& path);
std::string unreadable_copy_failed_text(int game);

}  // namespace hub
