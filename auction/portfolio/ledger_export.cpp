#include "auction/portfolio/ledger_export.h"

#include <optional>
#include <string_view>

#include "auction/money/money_text.h"
#include "auction/portfolio/game_folder_check.h"
#include "auction/portfolio/ledger_csv.h"
#include "core/files/temporary_files.h"

namespace hub {
namespace {

constexpr std::string_view export_temporary_suffix = ".hub-new";

std::int64_t data_rows(const std::string& text) {
    std::int64_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines > 0 ? lines - 1 : 0;
}

}  // namespace

ExportOutcome export_ledger_csv(lw::IFileSystem& fs, const std::vector<lw::AuctionCharacter>& characters,
                                const lw::PortfolioFilter& filter, double now, std::string path,
                                const AuctionInputs& inputs) {
    ExportOutcome outcome;
    outcome.path = std::move(path);
    if (outcome.path.empty()) {
        outcome.message = "No file was chosen. Nothing was written.";
        return outcome;
    }
    static constexpr const char* inside_game =
        "Corvane Hub never writes an export inside a game folder. Choose another place.";
    if (is_inside_game_folder(outcome.path, inputs)) {
        outcome.message = inside_game;
        return outcome;
    }
    const std::string text = lw::ledger_csv_text(characters, filter, now);
    const std::int64_t rows = data_rows(text);

    // A link the player chose stays a link: its target is replaced. That target is checked too.
    const std::optional<std::string> target = fs.resolve_links(outcome.path);
    if (target && *target != outcome.path && is_inside_game_folder(*target, inputs)) {
        outcome.message = inside_game;
        return outcome;
    }
    if (!target || lw::replace_file(fs, *target, text, export_temporary_suffix) != lw::ReplaceResult::replaced) {
        outcome.message = "The file could not be written. Nothing was changed.";
        return outcome;
    }
    outcome.written = true;
    outcome.rows = rows;
    outcome.message =
        "Exported " + lw::group_digits(rows) + (rows == 1 ? " row" : " rows") + " of your own auction ledger.";
    return outcome;
}

}  // namespace hub
