#pragma once

// The checks of the small texts the price server and the price settings exchange. Each looks at
// the exact bytes: no trimming, no letter-case folding.

#include <cstdint>
#include <string>
#include <string_view>

namespace lw {

// "us", "eu", "kr" or "tw".
bool is_known_region(std::string_view text);

// A house key: "commodities" (the region-wide commodities house), or 1 to 8 digits, '-', and one
// of "alliance", "horde", "neutral", "all".
bool is_ruleset_key(std::string_view text);

// The faction words of the house documents: "Alliance", "Horde", "Neutral" or "All".
bool is_faction_word(std::string_view text);

// 1 to 256 bytes, each from space to '~'.
bool is_realm_name(std::string_view text);

// An entity tag that may be kept and sent back: it goes into a request header, so the same rule
// as a realm name (no control character, no line break that would start a header of its own).
bool is_etag_text(std::string_view text);

// 1 to 999,999.
bool is_house_id(std::uint32_t number);

// The faction of a house key as the house documents write it ("Horde" for "1234-horde"); empty
// for "commodities" and for a text that is no house key.
std::string ruleset_label(std::string_view house_key);

}  // namespace lw
