/*
 * Defines the presets by number: a table gives each its name and sort column, and a switch decides
 * which rows it keeps. The lookups check the number before indexing the table, while the switch
 * sends unknown numbers to its default.
 */
#include "ui/auction/proxies/screener_presets.h"

#include "ui/auction/models/market_columns.h"

namespace hubui::auc {
namespace {

struct Preset {
    const char* name;
    int sort_column;
};

namespace col = market_column;

// The position in this table is the preset number, so the order must match the cases in
// screener_preset_keeps.
const Preset presets[screener_preset_count] = {
    {"Everything listed", col::supply},         {"Deals (under 14-day average)", col::deal},
    {"Cross-house gaps", col::house_gap},       {"Vendor flips", col::vendor_flip},
    {"Momentum (24h movers)", col::change_24h}, {"Most volatile", col::volatility},
    {"Highest Est. Turnover", col::turnover},
};

// Percent under the 14-day average from which a price counts as a deal.
constexpr double deal_percent = 5.0;

bool known(int preset) { return preset >= 0 && preset < screener_preset_count; }

}  // namespace

QString screener_preset_name(int preset) { return known(preset) ? QString::fromUtf8(presets[preset].name) : QString(); }

int screener_preset_sort_column(int preset) { return known(preset) ? presets[preset].sort_column : col::supply; }

bool screener_preset_keeps(int preset, const lw::MarketRow& row) {
    switch (preset) {
        case 1:
            // A row without a 14-day figure is dropped; 5.0 passes and 4.9 does not.
            return row.deal_14d && *row.deal_14d >= deal_percent;
        case 2:
            return row.gap.has_value();
        case 3:
            return row.vendor_flip > 0;
        // Falls count as well as rises.
        case 4:
            // A single auction moves the price by itself; it is no market move.
            return row.auctions >= 2 && row.change_24h != 0;
        case 5:
            return row.volatility > 0;
        case 6:
            return row.turnover > 0;
        default:
            return true;
    }
}

}  // namespace hubui::auc
