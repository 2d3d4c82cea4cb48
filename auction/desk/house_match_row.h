#pragma once

// One house-match note as the auction page shows it (AuctionSnapshot::HouseMatchRow).

#include <string>

namespace hub {

struct HouseMatchRow {
    std::string key;  // region, realm key and faction joined by '|'
    std::string realm;
    std::string faction;
    std::string house_id;
    std::string label;  // "Horde", or "Horde - Salt Marsh" for a realm's note
    bool manual = false;
    double score = 0;
    double since = 0;  // when the user chose it, or the time of the scan it rests on

    bool operator==(const HouseMatchRow&) const = default;
};

}  // namespace hub
