#pragma once

// The credit and trademark sentences shown wherever prices are shown; the cached price documents
// keep the same two as their "credit" and "disclaimer".

#include <string>
#include <string_view>

namespace lw {

inline constexpr std::string_view price_credit_sentence = "Market data via the Blizzard Developer API.";
inline constexpr std::string_view price_disclaimer_sentence =
    "Corvane Zovor and Corvane Hub are not affiliated with or endorsed by Blizzard Entertainment. World of Warcraft "
    "and Warcraft are trademarks or registered trademarks of Blizzard Entertainment, Inc., in the U.S. and/or other "
    "countries.";

// The two sentences joined by a space.
std::string price_credit_texts();

}  // namespace lw
