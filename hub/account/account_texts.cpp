/*
 * Turns saved figures about characters into the English text shown for them: ages, played time,
 * money, counts, labels and notes for empty views. Small helpers write digits, thousands commas
 * and singular or plural words, and the longer sentences are assembled from their results. The
 * functions keep no state between calls and may be called in any order; ages are measured against
 * a time the caller passes in, and only the local date depends on the computer's time zone.
 * Several functions return an empty string when there is nothing worth saying, so a caller can
 * leave that text out.
 */
#include "hub/account/account_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <string_view>

#include "core/base/local_time.h"
#include "core/text/number_text.h"

namespace hub {
namespace {

// The start of the year 3000; later times are taken for garbage, not dates.
constexpr double latest_date = 32503680000.0;

std::string decimal(std::int64_t n) {
    std::string out;
    lw::append_integer(out, n);
    return out;
}

// The largest 64-bit value has 20 digits, so 24 bytes always suffice and the result needs no error
// check. to_chars writes no terminating zero, which is why the string is built up to the returned
// pointer.
std::string unsigned_decimal(std::uint64_t n) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

// The magnitude as unsigned, so the most negative number has one too.
std::uint64_t magnitude(std::int64_t n) {
    // Unsigned subtraction wraps modulo 2^64, so -5 becomes 5 and the most negative number becomes
    // 2^63. Negating the signed value first would overflow for that number, which is undefined.
    return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

std::string grouped_magnitude(std::uint64_t n) {
    const std::string digits = unsigned_decimal(n);
    std::string out;
    // The leading group takes the digits left over after groups of three: 1234567 has 7 digits, so
    // it starts with "1" and gives "1,234,567". A length divisible by three starts with a full
    // group; a leading group of zero digits would put a comma in front of 123456.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (std::size_t at = first; at < digits.size(); at += 3) {
        out += ',';
        out.append(digits, at, 3);
    }
    return out;
}

// True for empty text as well, so a caller that cares must test for emptiness itself, as
// shows_qualifier does.
bool only_ascii_digits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The name carries its realm itself ("Name-Realm"): a first '-' with a byte on each side.
bool name_has_realm(std::string_view name) {
    // Only the first dash is looked at: "Thal-Mora" counts as carrying a realm, "Thal-" and
    // "-Thal-Mora" do not.
    const std::size_t dash = name.find('-');
    return dash != std::string_view::npos && dash > 0 && dash + 1 < name.size();
}

// The one rule for when a qualifier is worth showing, shared by account_label and
// account_label_qualifier so that the label and the separately returned qualifier cannot disagree.
// A qualifier made of digits alone is treated as telling the reader nothing.
bool shows_qualifier(std::string_view name, std::string_view qualifier) {
    return !name_has_realm(name) && !qualifier.empty() && !only_ascii_digits(qualifier);
}

// Copies all parts into a new string, so views of temporaries may be passed: they live until the
// end of the calling expression.
std::string concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

}  // namespace

std::string comma_grouped(std::int64_t n) {
    // The sign is written separately because the grouping counts digits, and a '-' among them
    // would shift the commas.
    std::string out = n < 0 ? "-" : "";
    out += grouped_magnitude(magnitude(n));
    return out;
}

std::string comma_grouped_int(std::uint64_t n) { return comma_grouped(static_cast<std::int64_t>(n)); }

// Only exactly 1 takes the singular, so zero reads "0 letters". The words may be longer phrases
// such as "character has" and "characters have", which lets the verb agree too.
std::string count_text(std::uint64_t n, std::string_view singular, std::string_view plural) {
    std::string out = unsigned_decimal(n);
    out += ' ';
    out += n == 1 ? singular : plural;
    return out;
}

std::string whole_number_text(double x) {
    // Room for the 309 digits of the largest double and its sign.
    char buffer[400];
    // Fixed format with no decimals avoids an exponent for large values and rounds to the nearest
    // whole number, with exact halves going to the even one: 2.5 gives "2" and 3.5 gives "4".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 0);
    std::string out(buffer, result.ptr);
    if (out.size() > 47) out.resize(47);
    return out;
}

// Units are cut down, not rounded: 7000 seconds is "1 hour ago". A time that is zero, negative or
// not finite counts as unknown and gives an empty string.
std::string relative_age_text(double then, double now) {
    if (!std::isfinite(then) || !std::isfinite(now) || then <= 0) return {};
    const double age = now - then;
    const auto ago = [age](double unit, std::string_view singular, std::string_view plural) {
        return count_text(static_cast<std::uint64_t>(age / unit), singular, plural) + " ago";
    };
    // A time later than now gives a negative age and ends here too, so the conversion to an
    // unsigned count in the lambda never sees a negative number.
    if (age < 90) return "just now";
    if (age < 3600) return ago(60, "minute", "minutes");
    if (age < 86400) return ago(3600, "hour", "hours");
    // Days run up to 13 and weeks start at 14 days, so the smallest week text is "2 weeks ago". In
    // the same way months, taken as 30 days, start at 60 days with "2 months ago".
    if (age < 1209600) return ago(86400, "day", "days");
    if (age < 5184000) return ago(604800, "week", "weeks");
    if (age < 31536000) return ago(2592000, "month", "months");
    return "over a year ago";
}

// Takes a difference in days, not a date. A negative difference, from a day ahead of the current
// one, also reads "today".
std::string day_age_text(std::int64_t days) {
    if (days <= 0) return "today";
    if (days == 1) return "yesterday";
    return decimal(days) + " days ago";
}

namespace {

// The three numbers mean something only when under_a_minute is false. The default state doubles as
// the answer for input that cannot be used.
struct PlayedParts {
    bool under_a_minute = true;
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
};

PlayedParts played_parts(double seconds) {
    PlayedParts parts;
    if (!std::isfinite(seconds) || seconds < 60) return parts;
    // The cap keeps the value inside the 64-bit range, since converting a larger double to an
    // integer is undefined.
    const auto s = static_cast<std::int64_t>(std::min(seconds, 1e12));
    parts.under_a_minute = false;
    parts.days = s / 86400;
    // Whole days are already counted, so only the remainder is kept: 93784 seconds is 26 hours,
    // giving 1 day, 2 hours and, by the same step below, 3 minutes.
    parts.hours = (s / 3600) % 24;
    parts.minutes = (s / 60) % 60;
    return parts;
}

}  // namespace

// Shows at most the two largest units and leaves out a zero second one. 93784 seconds gives "1d
// 2h" without the minutes, and exactly one day gives "1d".
std::string played_short_text(double seconds) {
    const PlayedParts p = played_parts(seconds);
    if (p.under_a_minute) return "under 1m";
    if (p.days > 0) return decimal(p.days) + "d" + (p.hours > 0 ? " " + decimal(p.hours) + "h" : "");
    if (p.hours > 0) return decimal(p.hours) + "h" + (p.minutes > 0 ? " " + decimal(p.minutes) + "m" : "");
    return decimal(p.minutes) + "m";
}

// The same choice of units as played_short_text, in full words: 93784 seconds gives "1 day 2
// hours". A change to one rule should be made in both.
std::string duration_text(double seconds) {
    const PlayedParts p = played_parts(seconds);
    if (p.under_a_minute) return "under a minute";
    const auto n = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
    if (p.days > 0) {
        std::string out = count_text(n(p.days), "day", "days");
        if (p.hours > 0) out += " " + count_text(n(p.hours), "hour", "hours");
        return out;
    }
    if (p.hours > 0) {
        std::string out = count_text(n(p.hours), "hour", "hours");
        if (p.minutes > 0) out += " " + count_text(n(p.minutes), "minute", "minutes");
        return out;
    }
    return count_text(n(p.minutes), "minute", "minutes");
}

std::string local_date_text(double unix_time) {
    // The bounds are tested before the conversion to time_t, which needs a finite value in range.
    // Zero is how the records mark a time that was not saved, so it gives no date.
    if (!std::isfinite(unix_time) || unix_time <= 0 || unix_time > latest_date) return {};
    const auto seconds = static_cast<std::time_t>(unix_time);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would use a shared one that
    // another thread could overwrite.
    if (::localtime_r(&seconds, &local) == nullptr) return {};
    std::string out;
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    lw::append_padded(out, local.tm_year + 1900L, 4);
    out += '-';
    lw::append_padded(out, local.tm_mon + 1L, 2);
    out += '-';
    lw::append_padded(out, local.tm_mday, 2);
    out += ' ';
    lw::append_padded(out, local.tm_hour, 2);
    out += ':';
    lw::append_padded(out, local.tm_min, 2);
    return out;
}

// One gold is 10000 copper and one silver is 100. Zero parts are left out and only gold has
// commas: 12345678 gives "1,234g 56s 78c", and 10000 gives just "1g".
std::string muster_money_text(std::int64_t copper) {
    const std::uint64_t amount = magnitude(copper);
    const std::uint64_t gold = amount / 10000;
    const std::uint64_t silver = (amount / 100) % 100;
    const std::uint64_t rest = amount % 100;
    std::string out;
    if (gold > 0) out += grouped_magnitude(gold) + "g";
    if (silver > 0) {
        if (!out.empty()) out += ' ';
        out += unsigned_decimal(silver) + "s";
    }
    // With neither gold nor silver the copper is written even when it is zero, so no amount yields
    // an empty text: 0 gives "0c".
    if (rest > 0 || out.empty()) {
        if (!out.empty()) out += ' ';
        out += unsigned_decimal(rest) + "c";
    }
    // The sign goes in last because the steps above use an empty string to tell whether a space or
    // "0c" is needed. Written first, it would turn -500 into "- 5s".
    if (copper < 0) out.insert(0, "-");
    return out;
}

std::string gold_change_text(std::int64_t difference) {
    if (difference == 0) return "no change";
    std::string out = difference > 0 ? "+" : "-";
    // The text of the magnitude: the most negative number has no positive twin in 64 bits.
    std::string amount = muster_money_text(difference);
    // The sign is already in `out`, so the one muster_money_text adds for a loss is removed;
    // otherwise -500 would read "--5s".
    if (!amount.empty() && amount[0] == '-') amount.erase(0, 1);
    return out + amount;
}

std::string gold_total_text(std::int64_t copper) { return concat("Gold: ", muster_money_text(copper), "."); }

std::string gold_characters_text(std::string_view label, std::int64_t copper, std::uint64_t count) {
    return concat(label, ": ", muster_money_text(copper)) + " (" + count_text(count, "character", "characters") + ")";
}

// The two counts are separate groups of characters, those with saved gold and those without. The
// amount is used only when the first group is not empty, so a total of 0 is never shown as if it
// had been saved.
std::string gold_all_characters_text(std::int64_t copper, std::uint64_t with_gold, std::uint64_t without_gold) {
    if (with_gold == 0 && without_gold == 0) return {};
    std::string out = "Gold on all characters: ";
    if (with_gold != 0) {
        out += muster_money_text(copper) + " on " + count_text(with_gold, "character", "characters") + ".";
    } else {
        out += "none saved yet.";
    }
    if (without_gold > 0) {
        out += " " + count_text(without_gold, "character has", "characters have") + " no gold saved yet.";
    }
    return out;
}

std::string item_level_text(std::int64_t level) { return "Average item level " + decimal(level) + "."; }

std::string item_fallback_name(std::int64_t item_id) { return "Item " + decimal(item_id); }

// Without a time there is no sentence at all, even when the zone is known. The subzone is added
// only after a zone.
std::string last_seen_text(std::string_view when, std::string_view zone, std::string_view subzone) {
    if (when.empty()) return {};
    std::string out = concat("Last seen ", when);
    if (!zone.empty()) {
        out.append(" in ").append(zone);
        // A subzone equal to the zone would repeat the same name, as in "in Ironforge, Ironforge".
        if (!subzone.empty() && subzone != zone) out.append(", ").append(subzone);
    }
    out += '.';
    return out;
}

// The sentence must come without its full stop, which is added after the optional age: "As of the
// last mailbox visit (3 days ago)."
std::string as_of_note(std::string_view sentence, std::string_view age) {
    std::string out(sentence);
    if (!age.empty()) out.append(" (").append(age).append(")");
    out += '.';
    return out;
}

std::string as_of_bank_text(std::string_view age) { return as_of_note("As of the last time the bank was open", age); }
std::string as_of_logout_text(std::string_view age) { return as_of_note("As of the last logout or reload", age); }
std::string as_of_mailbox_text(std::string_view age) { return as_of_note("As of the last mailbox visit", age); }
std::string as_of_game_report_text(std::string_view age) { return as_of_note("As the game last reported it", age); }

std::string mail_summary_text(std::uint64_t shown, std::uint64_t reported, std::int64_t copper) {
    std::string out = count_text(shown, "letter", "letters") + ".";
    // The second sentence appears only when the game reported more letters than the mailbox
    // listed. With 50 shown and 72 reported it explains that the items and money cover only the
    // first 50.
    if (shown < reported) {
        out += " The game said there were " + unsigned_decimal(reported) + "; it showed only the first " +
               unsigned_decimal(shown) + ".";
    }
    if (copper > 0) out += " " + muster_money_text(copper) + " waiting in letters.";
    return out;
}

// A total of zero or less means that no bag size is known, and "0 of 0 slots" would mislead, so
// the text is empty. For the bank the number of bags is ignored.
std::string bag_slots_text(std::int64_t used, std::int64_t total, std::uint64_t bags, bool bank) {
    if (total <= 0) return {};
    std::string out = comma_grouped(used) + " of " + comma_grouped(total) + " slots used";
    if (!bank) out += " in " + count_text(bags, "bag", "bags");
    out += '.';
    return out;
}

std::string gear_slot_text(std::int64_t slot) {
    static constexpr std::string_view names[] = {
        "Head",     "Neck",     "Shoulders", "Shirt",     "Chest", "Waist",     "Legs",     "Feet",   "Wrists", "Hands",
        "Finger 1", "Finger 2", "Trinket 1", "Trinket 2", "Back",  "Main hand", "Off hand", "Ranged", "Tabard",
    };
    // Slots count from 1 and the table from 0. The upper bound must match the 19 names; slots
    // outside it, such as 0 or 20, which the gear map can hold, get a plain number instead.
    if (slot >= 1 && slot <= 19) return std::string(names[slot - 1]);
    return "Slot " + decimal(slot);
}

// Unlike gear_slot_text there is no numbered fallback: a standing outside 1 to 8 gives an empty
// string.
std::string standing_name(std::int64_t standing) {
    static constexpr std::string_view names[] = {"Hated",    "Hostile", "Unfriendly", "Neutral",
                                                 "Friendly", "Honored", "Revered",    "Exalted"};
    if (standing >= 1 && standing <= 8) return std::string(names[standing - 1]);
    return {};
}

// Gives "Thal (Mora)" when the qualifier is worth showing and the bare name otherwise, as for
// "Thal-Mora", which would name its realm twice.
std::string account_label(std::string_view name, std::string_view qualifier) {
    if (!shows_qualifier(name, qualifier)) return std::string(name);
    return concat(name, " (", qualifier) + ")";
}

std::string account_label_qualifier(std::string_view name, std::string_view qualifier) {
    return shows_qualifier(name, qualifier) ? std::string(qualifier) : std::string();
}

// Matches the exact folder name; any other folder gives an empty string, not the folder name
// itself.
std::string flavor_short_name(std::string_view flavour_folder_name) {
    if (flavour_folder_name == "_classic_era_") return "Classic";
    if (flavour_folder_name == "_forever_") return "WoW Forever";
    return {};
}

std::string muster_unreadable_text(std::uint64_t count) {
    if (count == 0) return {};
    if (count == 1) return "1 saved file could not be read and was left out.";
    return unsigned_decimal(count) + " saved files could not be read and were left out.";
}

std::string items_matching_text(std::string_view typed) { return concat("items matching \"", typed, "\""); }

std::string no_holder_text(std::string_view typed) {
    return concat("No saved character has \"", typed, "\" in its bags, bank, worn gear or mail.");
}

// The total counts items and the holders count characters, so 1250 items spread over three of them
// reads "1,250 ... on 3 characters".
std::string who_has_it_count_text(std::int64_t total, std::string_view what, std::uint64_t holders) {
    return concat(comma_grouped(total), " ", what) + " on " + count_text(holders, "character", "characters");
}

std::string and_more_text(std::uint64_t n) { return "and " + unsigned_decimal(n) + " more"; }

namespace muster_empty_text {

// The texts below keep two cases apart: nothing was ever saved, where the reader is told what to
// do, and something was saved but was empty, where there is nothing to do.
std::string bags_never_saved() {
    return "Bags not saved yet. They are saved when this character logs out or reloads with Corvane Zovor turned on.";
}
std::string bags_saved_empty() { return "The bags were empty when they were saved."; }
std::string bank_never_seen() {
    return "Bank not opened yet. Open the bank on this character once and what is in it is saved.";
}
std::string bank_saved_empty() { return "The bank was empty when it was last open."; }
std::string character_without_details() {
    return "No details saved for this character yet. Log in on it once with Corvane Zovor turned on, then log out "
           "(or reload), and its details appear here.";
}
std::string pickers_match_nothing() {
    return "No character matches these choices. Set a picker back to its first entry to see more.";
}
std::string gear_never_saved() {
    return "Worn gear not saved yet. It is saved when this character logs out or reloads with Corvane Zovor turned "
           "on.";
}
std::string gold_never_saved() {
    return "Gold not saved yet. It is saved when this character logs out or reloads with Corvane Zovor turned on.";
}
std::string no_gold_history() {
    return "No gold history yet. One point is saved for each day this character is played.";
}
std::string mail_never_saved() { return "Mail not saved yet. It is saved when you open a mailbox on this character."; }
std::string mailbox_empty() { return "No items were in the mailbox."; }
std::string no_characters() {
    return "No characters saved yet. Log in on a character with Corvane Zovor turned on, then log out (or reload), "
           "and it appears here.";
}
std::string game_not_found() {
    return "World of Warcraft was not found on this computer. Choose its folder on the Your game page.";
}
std::string no_other_skills() { return "No other skills were in the game's skill list when it was saved."; }
std::string no_professions() { return "This character had no professions when it was saved."; }
std::string no_reputations() { return "No reputations were in the game's list when it was saved."; }
std::string played_time_never_saved() {
    return "Played time not saved yet. Corvane Zovor asks the game for it once each time this character logs in.";
}
std::string professions_never_saved() {
    return "Professions not saved yet. They are saved when this character logs out or reloads with Corvane Zovor "
           "turned on.";
}
std::string reputation_never_saved() {
    return "Reputation not saved yet. It appears after this character logs in once with this version of Corvane "
           "Zovor.";
}
std::string skills_never_saved() {
    return "Skills not saved yet. They appear after this character logs in once with this version of Corvane Zovor.";
}
std::string muster_introduction() {
    return "Every character Corvane Zovor has saved, on Classic and WoW Forever. Nothing here is live: bags, gear, "
           "gold, professions, skills and reputation are as of each character's last logout or reload, the bank as "
           "of the last bank visit, and mail as of the last mailbox visit.";
}
std::string newer_details_note() {
    return "New details (skills, reputation) appear after each character logs in once with this version of Corvane "
           "Zovor.";
}
std::string search_as_of_note() {
    return "Bags and worn gear are as of each character's last logout or reload, the bank as of its last bank visit, "
           "and mail as of its last mailbox visit.";
}
std::string search_prompt() { return "Who has it? Type an item name or an item id"; }
// The minimum of two letters is spelled out in this sentence, so a change to the search's length
// rule needs a change here too.
std::string search_too_short() { return "Type two letters or more of an item's name, or an item id."; }

}  // namespace muster_empty_text

}  // namespace hub
