/*
 * Turns the results of the price passes into the text of the card, and a price time into an age in
 * words. The passes are first summed into counts, newest times and lists without repeats. Those
 * sums then choose between three headlines: no passes, no houses, or prices at hand. Notes,
 * messages and the closing sentences follow in a fixed order whichever headline was chosen.
 */
#include "hub/prices/prices_status.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "hub/account/account_texts.h"
#include "prices/settings/price_credit.h"
#include "reports/texts/report_texts.h"

namespace hub {
namespace {

// Keeps the first occurrence and its place, so texts appear in the order the passes gave them.
void add_once(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// The age of prices in words; `age` is at least 0.
std::string age_words(double age) {
    // The limits keep the plurals right: minutes start at 120 seconds and hours at 7200, so
    // neither can show a 1. Fractions are cut off: 179 seconds is "2 minutes ago".
    if (age < 120) return "just now";
    if (age < 3600) return std::to_string(static_cast<std::int64_t>(age / 60)) + " minutes ago";
    if (age < 7200) return "an hour ago";
    if (age < 86'400) return std::to_string(static_cast<std::int64_t>(age / 3600)) + " hours ago";
    return count_text(static_cast<std::uint64_t>(age / 86'400), "day ago", "days ago");
}

// Names the first four realms and counts the rest, so six realms end in " and 2 more realms". No
// realms give an empty string, which the callers' text must allow for.
std::string realm_words(const std::vector<std::string>& realms) {
    std::string words;
    for (std::size_t i = 0; i < realms.size() && i < 4; ++i)
        lw::append_listed(words, realms[i]);
    if (realms.size() >= 5)
        words += " and " + lw::count_text_int(static_cast<int>(realms.size() - 4), "more realm", "more realms");
    return words;
}

}  // namespace

std::string price_age_text(double then, double now) {
    // Written as a negation so that a NaN time is also treated as unknown.
    if (!(then > 0)) return "at a time Corvane Hub does not know";
    // A time ahead of now is clamped to age 0 and reads "just now".
    return age_words(std::max(now - then, 0.0));
}

lw::TextBlock prices_status_text(const std::vector<lw::PricePass>& passes, double now) {
    int houses = 0;
    int failed = 0;
    bool tried = false;
    bool list_used = false;
    double newest = 0;
    double last_ask = 0;
    std::vector<std::string> realms;
    std::vector<std::string> notes;
    std::vector<std::string> messages;
    for (const lw::PricePass& pass : passes) {
        houses += pass.houses;
        failed += pass.failed;
        tried = tried || pass.tried;
        list_used = list_used || pass.list_used;
        newest = std::max(newest, pass.newest);
        last_ask = std::max(last_ask, pass.last_try);
        for (const std::string& realm : pass.realms)
            add_once(realms, realm);
        if (!pass.note.empty()) add_once(notes, pass.note);
        for (const std::string& message : pass.messages)
            add_once(messages, message);
    }
    const std::string words = realm_words(realms);

    lw::TextBlock text;
    if (passes.empty()) {
        text.headline = "Auction prices: no WoW Forever found on this computer.";
        text.lines.emplace_back(
            "Free auction prices are for WoW Forever. Classic Era keeps Corvane Zovor's own auction scans.");
    } else if (houses == 0) {
        text.headline = "No auction prices for WoW Forever yet.";
        // Notes from the passes take the place of these explanations; they are added further down.
        if (notes.empty()) {
            // No pass tried now and none has an earlier try on record, so the price server has not
            // been asked yet.
            if (!tried && last_ask <= 0) {
                text.lines.emplace_back(
                    "Corvane Hub gets them shortly after it opens, then about once an hour while it is open.");
            } else if (list_used) {
                if (!words.empty())
                    text.lines.push_back("The price server has no prices for " + words +
                                         " yet. The game keeps using its own auction scans.");
            } else {
                text.lines.emplace_back(
                    "The price server could not be reached; Corvane Hub tries again in an hour. The game keeps using "
                    "its own auction scans.");
            }
        }
    } else {
        // Without a known table time the age is 0; subtracting 0 from now would give an age of
        // decades.
        const double age = newest > 0 ? std::max(now - newest, 0.0) : 0;
        text.headline =
            "Auction prices for WoW Forever: " + lw::count_text_int(houses, "auction house", "auction houses") +
            (words.empty() ? std::string() : " (" + words + ")") + ", fetched from the auction house " +
            age_words(age) + ".";
        text.lines.emplace_back(
            "The game reads them at login or /reload and shows them in item tooltips. Free, and never older than 30 "
            "days.");
    }
    text.lines.insert(text.lines.end(), notes.begin(), notes.end());
    text.lines.insert(text.lines.end(), messages.begin(), messages.end());
    // The bare count is a fallback for when no pass left a message. Without any houses, the
    // headline and lines above already cover the case.
    if (failed > 0 && houses > 0 && messages.empty())
        text.lines.push_back(lw::count_text_int(failed, "auction house", "auction houses") +
                             " could not be downloaded this time.");
    if (last_ask > 0 && houses > 0) text.lines.push_back("Last asked " + local_date_text(last_ask) + ".");
    text.lines.emplace_back(lw::price_credit_sentence);
    text.lines.emplace_back(lw::price_disclaimer_sentence);
    return text;
}

}  // namespace hub
