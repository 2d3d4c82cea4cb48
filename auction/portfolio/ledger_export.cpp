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

constexpr const char* inside_game = "Corvane Hub never writes an export inside a game folder. Choose another place.";
constexpr const char* inside_data =
    "Corvane Hub never writes an export inside its own data folder. Choose another place.";

std::int64_t data_rows(const std::string& text) {
    std::int64_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines > 0 ? lines - 1 : 0;
}

bool is_inside_folder(const std::string& path, const std::string& folder) {
    std::string f = normalize_path(folder);
    while (!f.empty() && f.back() == '/')
        f.pop_back();
    if (f.empty()) return false;
    return normalize_path(path).starts_with(f + "/");
}

// The installs as they really lie. The game check looks at the folder that holds the flavour
// folders, so that folder is the one resolved; the flavour folder's own name stays.
AuctionInputs real_installs(lw::IFileSystem& fs, const AuctionInputs& inputs) {
    AuctionInputs real;
    for (const lw::WowFlavor& install : inputs.installs) {
        std::string folder = install.folder;
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        const std::size_t last = folder.rfind('/');
        if (last == std::string::npos || last == 0) continue;
        const std::optional<std::string> holder = fs.resolve_links(folder.substr(0, last));
        if (!holder) continue;
        lw::WowFlavor resolved = install;
        resolved.folder = *holder + folder.substr(last);
        real.installs.push_back(std::move(resolved));
    }
    return real;
}

std::optional<const char*> refusal(const std::string& path, const AuctionInputs& inputs,
                                   const std::string& data_folder) {
    if (is_inside_game_folder(path, inputs)) return inside_game;
    if (is_inside_folder(path, data_folder)) return inside_data;
    return std::nullopt;
}

}  // namespace

ExportOutcome export_ledger_csv(lw::IFileSystem& fs, const std::vector<lw::AuctionCharacter>& characters,
                                const lw::PortfolioFilter& filter, double now, std::string path,
                                const AuctionInputs& inputs, const std::string& data_folder) {
    ExportOutcome outcome;
    outcome.path = std::move(path);
    if (outcome.path.empty()) {
        outcome.message = "No file was chosen. Nothing was written.";
        return outcome;
    }
    if (const std::optional<const char*> refused = refusal(outcome.path, inputs, data_folder)) {
        outcome.message = *refused;
        return outcome;
    }

    // A link the player chose stays a link: its target is replaced. Links, the file's own or its
    // folders', can lead into a game folder or into the data folder (and the Hub's own folders can
    // be reached through links too), so the real places are checked as well.
    const std::optional<std::string> target = fs.resolve_links(outcome.path);
    if (target) {
        const std::string real_data_folder =
            data_folder.empty() ? data_folder : fs.resolve_links(data_folder).value_or(data_folder);
        std::optional<const char*> refused = refusal(*target, inputs, data_folder);
        if (!refused) refused = refusal(*target, real_installs(fs, inputs), real_data_folder);
        if (refused) {
            outcome.message = *refused;
            return outcome;
        }
    }
    const std::string text = lw::ledger_csv_text(characters, filter, now);
    const std::int64_t rows = data_rows(text);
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
