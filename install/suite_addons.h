#pragma once

// What of Corvane Zovor is installed in one game flavour: its five add-on folders in
// "Interface/AddOns", their TOC versions, and the sentences and action labels the pages show for
// that state. "Lanternway" carries the suite's earlier name: a current install keeps a small
// stand-in add-on there (its TOC is marked "X-Corvane-StandIn: 1"), while an install of the
// earlier product keeps a full add-on under that name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/addon/toc_lines.h"  // the TOC line readers: scan_toc_version, toc_stand_in
#include "core/base/base_strings.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/text/text_block.h"

namespace lw {

// CorvaneSuite, CorvaneSuite_QuestData, CorvaneSuite_RouteData, CorvaneSuite_Plans, Lanternway:
// the order of every check and every list of the suite's folders.
const std::vector<std::string>& suite_addon_folders();

// One suite folder in one flavour.
struct SuiteAddon {
    std::string name;
    bool present = false;  // a folder of that name is in Interface/AddOns
    bool has_toc = false;  // "<name>/<name>.toc" could be read
    std::string version;   // that TOC's version; empty when none

    bool operator==(const SuiteAddon&) const = default;
};

enum SuiteInstallState : std::int32_t {
    suite_not_installed = 0,
    suite_installed = 1,
    suite_partly_installed = 2,  // also: complete, but the old full Lanternway add-on is still there
    suite_mixed_versions = 3,
    suite_only_old_addon = 4,
};

struct SuiteState {
    std::int32_t state = suite_not_installed;
    // CorvaneSuite's TOC version; for state 4 the old Lanternway add-on's.
    std::string version;
    bool has_addons_folder = false;
    // The Lanternway folder holds the full add-on of the earlier name, not the stand-in.
    bool old_lanternway = false;
    // One entry per name of suite_addon_folders, in that order.
    std::vector<SuiteAddon> addons;

    bool operator==(const SuiteState&) const = default;
};

// -1, 0 or 1, comparing dot-separated parts as numbers: "1.0" equals "1", "1.10" is above "1.9",
// and a part that is not all digits ("3-beta") counts as 0.
int compare_versions(std::string_view a, std::string_view b);

// Reads only; a folder or TOC that cannot be read shows in the result, never as a failure.
SuiteState scan_suite_addons(lw::IFileSystem* fs, const lw::WowFlavor& flavour);

// The sentence shown for the flavour and its further lines.
TextBlock install_state_text(const SuiteState& state);

// What installing a zip of version `zip_version` over this state would do.
std::string install_action_label(const SuiteState& state, std::string_view zip_version);

// Appends the names of the folders in the AddOns folder that begin with "Lanternway" or
// "CorvaneSuite" in any letter case: everything an install must back up and move aside. Names
// that are not UTF-8 are passed over: no release makes one, so the install leaves it in place.
void suite_folders_in(const char* addons_folder, lw::StrList* out);
// The same with every such name byte for byte, UTF-8 or not (for is_folder_named and
// copy_tree_named): what the install backup copies, so that it holds all that was there.
void every_suite_folder_in(const char* addons_folder, lw::StrList* out);

}  // namespace lw
