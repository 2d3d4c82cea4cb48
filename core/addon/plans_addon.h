#pragma once

// The plans add-on, "Interface/AddOns/CorvaneSuite_Plans" in a game flavour's folder, through
// which the Hub carries plans, ticket numbers and prices into the game. It holds only generated
// data, so it is written without asking and whether or not the game runs; the game loads its
// files as Lua, so every file is replaced whole through a temporary sibling and a rename.
//
// Three writers share the folder: plan sending, the price keeper (Prices.lua) and the ticket list
// (Tickets.lua). Each makes the add-on complete and then replaces its own file. Each data file
// that is missing is made in its empty form, so the TOC files never name a missing file.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "core/addon/plans_tocs.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"

namespace lw {

inline constexpr std::string_view plans_addon_name = "CorvaneSuite_Plans";
// A file of the add-on, or one it reads beside it, is never read past this many bytes.
inline constexpr std::size_t plans_addon_max_read_bytes = 33'554'432;
inline constexpr std::string_view addon_temporary_suffix = ".hub-new";

// The flavour folder joined with "Interface/AddOns" and the add-on's name, as written: it names
// the add-on's guard, while its files are reached through the overload below.
std::string plans_addon_folder(const WowFlavor& flavour);
// The same as the game finds it under Wine ("interface/addons/corvanesuite_plans" serves too);
// the exact names where nothing matches, so a folder made there gets them.
std::string plans_addon_folder(IFileSystem& fs, const WowFlavor& flavour);
// The folder ends in '/' and the folder name of its flavour in any letter case, and it is the
// folder the game finds for that name: "_Classic_Era_" serves when there is no "_classic_era_"
// beside it.
bool is_flavour_folder(IFileSystem& fs, const WowFlavor& flavour);

// The codes of write_plans_addon.
enum PlansAddonCode : int {
    plans_addon_complete = 0,          // message_out untouched
    plans_addon_not_a_flavour = 2,     // not a Classic Era or WoW Forever flavour folder
    plans_addon_no_addons_folder = 3,  // no Interface/AddOns folder
    plans_addon_write_failed = 5,      // making the folder or writing one of its files failed
};

// Codes: see PlansAddonCode.
// A TOC file is written only where it is not as it should be (plans_tocs.h: at the version of the
// suite installed beside the add-on, else the Hub's own text byte for byte).
// folder_out gets the add-on folder before anything is made, once the AddOns test has passed.
// Holds the add-on's guard for the whole call.
int write_plans_addon(IFileSystem& fs, const WowFlavor& flavour, bool make_plans, bool make_tickets,
                      std::string* folder_out, std::string* message_out);

// True when the file at `path` now holds exactly `text`, written through a temporary sibling
// and a rename. On failure the file is as it was. No read-back.
bool write_addon_file(IFileSystem& fs, const std::string& path, std::string_view text);
// The same, under the name the price keeper and the ticket list use.
bool write_file_replacing(IFileSystem& fs, const std::string& path, std::string_view text);

// "era" for Classic Era, "forever" for WoW Forever (any non-zero value): how plans and ticket
// lists name a game.
const char* flavor_key(Flavor flavor);

// One writer at a time per add-on folder, inside the program. Each writer of the add-on holds it
// across its whole sequence (write_plans_addon, then its own file and the read-back): otherwise
// the price keeper could find Plans.lua missing and rename an empty plan file over the plans that
// a send had just put in place. The guard is re-entrant on one thread, so a holder may call
// write_plans_addon and send_plans, which take it too. Hold one add-on's guard at a time.
// Spellings of one folder that differ in ASCII letter case, separators ('\' or '/') or repeated
// separators share a guard: one guard too many only makes a writer wait.
class PlansAddonGuard {
public:
    explicit PlansAddonGuard(const WowFlavor& flavour);
    // Takes the guard only when no other thread holds it; owns() tells whether it did.
    PlansAddonGuard(const WowFlavor& flavour, std::try_to_lock_t);
    PlansAddonGuard(const PlansAddonGuard&) = delete;
    PlansAddonGuard& operator=(const PlansAddonGuard&) = delete;
    bool owns() const { return lock_.owns_lock(); }

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

}  // namespace lw
