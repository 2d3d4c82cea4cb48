/*
 * Compares short texts byte for byte with fixed words, lengths and digit ranges, keeping no state.
 */
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

bool is_short_printable(std::string_view text) {
    if (text.empty() || text.size() > 256) return false;
    for (const char c : text) {
        // Bytes above 0x7E are refused whether char is signed or not: as negative values they fall
        // under the first test.
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

bool is_known_region(std::string_view text) { return text == "us" || text == "eu" || text == "kr" || text == "tw"; }

bool is_ruleset_key(std::string_view text) {
    if (text == "commodities") return true;
    const std::size_t dash = text.find('-');
    // The dash's position is also the count of digits before it, so 0 means no number and 8 is the
    // longest allowed.
    if (dash == 0 || dash == std::string_view::npos || dash > 8) return false;
    for (const char c : text.substr(0, dash)) {
        if (c < '0' || c > '9') return false;
    }
    // All the text after the first dash must be the word, so "12-34-horde" is refused.
    const std::string_view faction = text.substr(dash + 1);
    return faction == "alliance" || faction == "horde" || faction == "neutral" || faction == "all";
}

bool is_faction_word(std::string_view text) {
    return text == "Alliance" || text == "Horde" || text == "Neutral" || text == "All";
}

bool is_realm_name(std::string_view text) { return is_short_printable(text); }

bool is_etag_text(std::string_view text) { return is_short_printable(text); }

bool is_house_id(std::uint32_t number) { return number >= 1 && number <= 999'999; }

std::string ruleset_label(std::string_view house_key) {
    if (house_key == "commodities" || !is_ruleset_key(house_key)) return {};
    // The check above guarantees a dash, so find cannot fail here.
    const std::string_view faction = house_key.substr(house_key.find('-') + 1);
    if (faction == "horde") return "Horde";
    if (faction == "neutral") return "Neutral";
    if (faction == "alliance") return "Alliance";
    return "All";
}

}  // namespace lw
