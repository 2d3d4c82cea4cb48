#include "auction/desk/auction_desk.h"

#include <utility>

#include "auction/portfolio/game_folder_check.h"
#include "auction/portfolio/load_portfolio.h"

namespace hub {
namespace {

constexpr const char* inside_data_folder =
    "Corvane Hub never writes an export inside its own data folder. Choose another place.";

// The ledger and every other store live in the data folder: an export chosen there could replace
// one of them.
bool is_inside_data_folder(const std::string& path, const std::string& data_folder) {
    std::string folder = normalize_path(data_folder);
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    if (folder.empty()) return false;
    return normalize_path(path).starts_with(folder + "/");
}

}  // namespace

PortfolioData AuctionDesk::load_portfolio(const AuctionInputs& inputs) { return hub::load_portfolio(ledger, inputs); }

ExportOutcome AuctionDesk::export_ledger_csv(const std::vector<lw::AuctionCharacter>& characters,
                                             const lw::PortfolioFilter& filter, double now, std::string path,
                                             const AuctionInputs& inputs) {
    if (is_inside_data_folder(path, store.folder)) {
        ExportOutcome refused;
        refused.path = std::move(path);
        refused.message = inside_data_folder;
        return refused;
    }
    return hub::export_ledger_csv(*fs, characters, filter, now, std::move(path), inputs);
}

}  // namespace hub
