#include "ui/window/pages/send_targets.h"

namespace hubui {

std::vector<lw::WowInstall> send_targets_from_scan(const hub::GameScan& scan) {
    std::vector<lw::WowInstall> installs;
    for (const hub::GameFolder& game : scan.games) {
        if (game.records.empty()) continue;
        lw::WowInstall install;
        install.folder = game.path;
        for (const hub::GameRecord& record : game.records)
            install.flavours.push_back(lw::WowFlavor{record.flavor, record.flavor_folder});
        installs.push_back(std::move(install));
    }
    return installs;
}

}  // namespace hubui
