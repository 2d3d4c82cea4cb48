/*
 * Counts the game records of a scan that hold a given suite version and turns that count, together
 * with the number of install targets, into the lines under a ready zip. The caller passes the
 * count in, so the same zip state gives a new sentence after each scan.
 */
#include "hub/jobs/zip_plan_text.h"

#include "install/suite_addons.h"

namespace hub {

std::size_t records_holding_version(const GameScan& scan, std::string_view version) {
    std::size_t count = 0;
    for (const GameFolder& folder : scan.games) {
        for (const GameRecord& record : folder.records) {
            // A matching version alone is not enough: a record in another install state is left
            // out even when its version compares equal.
            if (record.install_state == lw::suite_installed &&
                lw::compare_versions(record.installed_version, version) == 0)
                ++count;
        }
    }
    return count;
}

std::string install_plan_line(std::size_t targets, std::size_t holding_version, std::string_view version) {
    const std::string v(version);
    // No targets must be tested first, or a count of 0 would ask the user to choose a place that
    // does not exist.
    if (targets == 0) return "World of Warcraft was not found, so there is nowhere to install it yet.";
    if (holding_version == 0) return "Nothing has been installed yet. Choose where it should go, then press Install.";
    // The two numbers come from separate sources, so the count may exceed the targets; with 3
    // against 2 this avoids "3 of 2".
    if (holding_version >= targets)
        return "Corvane Zovor " + v +
               " is installed in every game version Corvane Hub found. Press Install only to put it in again.";
    return "Corvane Zovor " + v + " is installed in " + std::to_string(holding_version) + " of " +
           std::to_string(targets) + " game versions. Choose where else it should go, then press Install.";
}

std::vector<std::string> ready_zip_lines(const ZipState& zip, std::size_t holding_version) {
    std::vector<std::string> lines{install_plan_line(zip.targets.size(), holding_version, zip.version)};
    if (!zip.release_line.empty()) lines.push_back(zip.release_line);
    return lines;
}

}  // namespace hub
