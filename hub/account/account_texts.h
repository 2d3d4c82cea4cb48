#pragma once

// The short English texts in which the pages speak about saved characters: ages, played times,
// money, counts with the right singular or plural, and the fixed sentences that explain an empty
// section. Every function is pure (no file, clock or setting), never fails, and writes numbers
// without the user's locale. The texts are plain: names from saved files pass through unescaped,
// and the window escapes them before it adds markup.

#include <cstdint>
#include <string>
#include <string_view>

namespace hub {

// Numbers and counts.

// 1234567 gives "1,234,567", -1000 gives "-1,000".
std::string comma_grouped(std::int64_t n);
// comma_grouped of the same bits read as a signed number.
std::string comma_grouped_int(std::uint64_t n);
// "1 letter", "0 letters", "2 letters".
std::string count_text(std::uint64_t n, std::string_view singular, std::string_view plural);
// The C-locale "%.0f" text, at most 47 characters.
std::string whole_number_text(double x);

// Times: Unix seconds held as doubles.

// "just now", "3 minutes ago", ... "over a year ago"; empty without a usable `then`.
std::string relative_age_text(double then, double now);
// "today", "yesterday", "<n> days ago".
std::string day_age_text(std::int64_t days);
// "1d 2h", "3h 5m", "under 1m".
std::string played_short_text(double seconds);
// "1 day 2 hours", "1 hour 1 minute", "under a minute".
std::string duration_text(double seconds);
// Local "YYYY-MM-DD hh:mm"; empty when the time is not finite, not above 0, after the start of
// the year 3000, or cannot be converted.
std::string local_date_text(double unix_time);

// Money: whole copper; 100 copper make a silver, 100 silver a gold.

// "0c", "1g", "1g 5c", "12,345g 67s 89c", "-2s 50c".
std::string muster_money_text(std::int64_t copper);
// "no change", "+1g", "-2s 50c".
std::string gold_change_text(std::int64_t difference);
std::string gold_total_text(std::int64_t copper);
std::string gold_characters_text(std::string_view label, std::int64_t copper, std::uint64_t count);
std::string gold_all_characters_text(std::int64_t copper, std::uint64_t with_gold, std::uint64_t without_gold);

// Character sheet and list lines.

std::string item_level_text(std::int64_t level);
// The name shown for an item the game saved no name for.
std::string item_fallback_name(std::int64_t item_id);
// "Last seen 2 hours ago in Stonehaven, The Market."; empty when `when` is empty.
std::string last_seen_text(std::string_view when, std::string_view zone, std::string_view subzone);
std::string as_of_note(std::string_view sentence, std::string_view age);
std::string as_of_bank_text(std::string_view age);
std::string as_of_logout_text(std::string_view age);
std::string as_of_mailbox_text(std::string_view age);
std::string as_of_game_report_text(std::string_view age);
std::string mail_summary_text(std::uint64_t shown, std::uint64_t reported, std::int64_t copper);
// "40 of 64 slots used in 4 bags." or, for the bank, "12 of 28 slots used."; empty without slots.
std::string bag_slots_text(std::int64_t used, std::int64_t total, std::uint64_t bags, bool bank);
// "Head" ... "Tabard" for 1 to 19, else "Slot <n>".
std::string gear_slot_text(std::int64_t slot);
// "Hated" ... "Exalted" for 1 to 8, else empty.
std::string standing_name(std::int64_t standing);
// A character name with its realm in brackets, or the name alone when the name already carries a
// realm ("Name-Realm"), the realm is empty, or the realm is only digits (a game-made placeholder).
std::string account_label(std::string_view name, std::string_view qualifier);
// The qualifier that account_label shows in brackets, or empty.
std::string account_label_qualifier(std::string_view name, std::string_view qualifier);
// "Classic", "WoW Forever", or empty for a flavour folder the suite does not serve.
std::string flavor_short_name(std::string_view flavour_folder_name);
std::string muster_unreadable_text(std::uint64_t count);

// Who-has-it texts.

std::string items_matching_text(std::string_view typed);
std::string no_holder_text(std::string_view typed);
std::string who_has_it_count_text(std::int64_t total, std::string_view what, std::uint64_t holders);
std::string and_more_text(std::uint64_t n);

// The fixed sentences of empty sections and notes.
namespace muster_empty_text {
std::string bags_never_saved();
std::string bags_saved_empty();
std::string bank_never_seen();
std::string bank_saved_empty();
std::string character_without_details();
std::string pickers_match_nothing();
std::string gear_never_saved();
std::string gold_never_saved();
std::string no_gold_history();
std::string mail_never_saved();
std::string mailbox_empty();
std::string no_characters();
std::string game_not_found();
std::string no_other_skills();
std::string no_professions();
std::string no_reputations();
std::string played_time_never_saved();
std::string professions_never_saved();
std::string reputation_never_saved();
std::string skills_never_saved();
std::string muster_introduction();
std::string newer_details_note();
std::string search_as_of_note();
std::string search_prompt();
std::string search_too_short();
}  // namespace muster_empty_text

}  // namespace hub
