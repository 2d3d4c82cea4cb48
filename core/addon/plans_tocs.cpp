/*
 * Builds the texts of the TOC files and judges whether the files on disk may stay as they are. One
 * value steers both halves: the version read from the suite's own TOC. plans_tocs_for writes it
 * into the expected texts and hands it on beside them, and the tests must get that same pair.
 * Nothing here writes to disk; write_plans_addon replaces the files that fail the test.
 */
#include "core/addon/plans_tocs.h"

#include "core/addon/plans_addon.h"
#include "core/addon/toc_lines.h"
#include "core/platform/resolve_case.h"

namespace lw {
namespace {

// Rejects "1.2 beta" for its blank and a text with a line break, which would start a new TOC line.
// Bytes above 127 fail whether char is signed (negative, so below ' ') or unsigned (above '~').
bool is_plain_version(std::string_view version) {
    if (version.empty()) return false;
    for (const char c : version) {
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

}  // namespace

std::string toc_text(std::string_view interface_text, const std::vector<std::string_view>& flavour_lines,
                     std::string_view version) {
    std::string out;
    auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    line("## Interface: " + std::string(interface_text));
    line("## Title: Corvane Zovor Plans");
    line("## Notes: Saved data for Corvane Zovor. Does nothing on its own.");
    line("## Author: Corvane Zovor");
    line("## X-Publisher: Brennick Zorarora LLC");
    line("## Version: " + std::string(version));
    line("## DefaultState: enabled");
    for (const std::string_view flavour_line : flavour_lines)
        line(flavour_line);
    line("");
    // These names must stay the ones toc_as_it_should_be looks for, and write_plans_addon makes.
    // If one differed, a text written for an installed version would fail its own test and be
    // written again on every call.
    line("Plans.lua");
    line("Tickets.lua");
    line("Prices.lua");
    return out;
}

std::vector<std::pair<std::string, std::string>> plans_toc_files(std::string_view version) {
    return {
        {"CorvaneSuite_Plans.toc",
         toc_text(plans_toc_interface,
                  {"## X-Flavor: fallback",
                   "## ExcludeLoadGameType: standard, tbc, wrath, cata, mists, plunderstorm, wowhack"},
                  version)},
        {"CorvaneSuite_Plans_Camelot.toc",
         toc_text(plans_toc_interface, {"## X-Flavor: WoW Forever (Camelot)"}, version)},
        {"CorvaneSuite_Plans_Forever.toc", toc_text(plans_toc_interface, {"## X-Flavor: WoW Forever"}, version)},
    };
}

std::string installed_suite_version(IFileSystem& fs, const WowFlavor& flavour) {
    const std::string path =
        resolve_ignoring_case(fs, flavour.folder, "Interface/AddOns/CorvaneSuite/CorvaneSuite.toc");
    std::string toc;
    // An oversized file counts as having no version, so a version is never taken from a text that
    // was cut short.
    if (!fs.is_file(path) || !fs.read_prefix(path, toc, plans_addon_max_read_bytes) ||
        toc.size() > plans_addon_max_read_bytes) {
        return {};
    }
    std::string version = toc_version_text(toc);
    return is_plain_version(version) ? version : std::string();
}

PlansTocs plans_tocs_for(IFileSystem& fs, const WowFlavor& flavour) {
    PlansTocs tocs;
    tocs.installed_version = installed_suite_version(fs, flavour);
    tocs.files = tocs.installed_version.empty() ? plans_toc_files() : plans_toc_files(tocs.installed_version);
    return tocs;
}

bool toc_as_it_should_be(std::string_view toc, std::string_view own_text, std::string_view installed_version) {
    // own_text matters only here. With a version, say "1.4.0", a TOC with other notes or extra
    // lines passes, while one at "1.3.9" fails.
    if (installed_version.empty()) return toc == own_text;
    if (toc_version_text(toc) != installed_version) return false;
    // The game loads only the files a TOC names: without them the plans would never reach it.
    for (const std::string_view data_file : {"Plans.lua", "Tickets.lua", "Prices.lua"}) {
        if (!toc_lists_file(toc, data_file)) return false;
    }
    return true;
}

bool toc_file_as_it_should_be(IFileSystem& fs, const std::string& path, std::string_view own_text,
                              std::string_view installed_version) {
    // Against the Hub's own text one byte past it tells; a release's TOC may be any length.
    const std::size_t limit = installed_version.empty() ? own_text.size() : plans_addon_max_read_bytes;
    std::string toc;
    if (!fs.is_file(path) || !fs.read_prefix(path, toc, limit) || toc.size() > limit) return false;
    return toc_as_it_should_be(toc, own_text, installed_version);
}

bool plans_tocs_as_they_should_be(IFileSystem& fs, const WowFlavor& flavour, const std::string& addon) {
    const PlansTocs tocs = plans_tocs_for(fs, flavour);
    for (const auto& [name, text] : tocs.files) {
        // Each name is looked up ignoring case, as write_plans_addon does, so both judge the same
        // file.
        if (!toc_file_as_it_should_be(fs, resolve_ignoring_case(fs, addon, name), text, tocs.installed_version))
            return false;
    }
    return true;
}

}  // namespace lw
