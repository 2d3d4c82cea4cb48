/*
 * Walks the scan once in its order, turning each game that has records into an install with
 * install_of.
 */
#include "ui/window/pages/send_targets.h"

namespace hubui {

std::vector<lw::WowInstall> send_targets_from_scan(const hub::GameScan& scan) {
    std::vector<lw::WowInstall> installs;
    for (const hub::GameFolder& game : scan.games) {
        if (game.records.empty()) continue;
        installs.push_back(hub::install_of(game));
    }
    return installs;
}

}  // namespace hubui
