#pragma once

// The texts of the "Auction prices" card and of the age of a price time.

#include <string>
#include <vector>

#include "core/text/text_block.h"
#include "prices/keeper/price_keeper.h"

namespace hub {

lw::TextBlock prices_status_text(const std::vector<lw::PricePass>& passes, double now);

// "just now", "5 minutes ago", "an hour ago", "3 hours ago", "2 days ago"; a time Corvane Hub does
// not know for a then of 0 or less.
std::string price_age_text(double then, double now);

}  // namespace hub
