#include "install/engine/install_backup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/ascii_case.h"
#include "core/base/base_files.h"
#include "core/base/local_time.h"
#include "core/base/wine_paths.h"
#include "install/engine/addons_folder.h"
#include "install/engine/install_names.h"
#include "install/engine/payload.h"
#include "install/engine/step_text.h"
#include "install/suite_addons.h"

namespace lw {
namespace {

// The flavour folder's own name, without the separators a caller may have left at its end.
std::string own_folder_name(const char* folder) {
    // A trailing separator would otherwise become part of the name, which is used as a folder name
    // in the backup and compared with "_classic_era_".
    std::string name = lw::base_name_of(folder);
    while (!name.empty() && lw::is_separator(name.back()))
        name.pop_back();
    return name;
}

// Copies what an install of one target may change (the suite's folders, a stand-in Duskmoor) and
// its settings into "<backup>/<flavour folder name>". The game's folders are found in whatever
// letter case they have, and every name below them is copied byte for byte, UTF-8 or not.
bool back_up_target(const char* target, const char* backup, const FileSteps& steps) {
    const std::string flavour = own_folder_name(target);
    const std::string into = joined(backup, flavour.c_str(), "AddOns");
    if (lw::make_folders(into.c_str()) != 0) return false;
    const std::string addons = lw::resolve_ignoring_case(target, "Interface/AddOns");
    // A target without an AddOns folder is no failure: its part of the backup holds an empty
    // AddOns folder, and its settings are still copied.
    if (lw::is_folder(addons.c_str()) == 1) {
        lw::StrList names;
        every_suite_folder_in(addons.c_str(), &names);
        bool copied = true;
        for (std::int32_t i = 0; i < names.count && copied; ++i) {
            // A null name cannot be copied, so it fails the backup rather than leaving a silent
            // gap in it.
            if (names.items[i] == nullptr) {
                copied = false;
                break;
            }
            copied = steps.copy_named(steps.context, addons.c_str(), names.items[i], into.c_str()) == 0;
        }
        // The loop ends through the flag and not by returning, so the list is freed on success and
        // on failure alike.
        lw::strlist_free(&names);
        if (!copied) return false;
        const std::string duskmoor = lw::resolve_ignoring_case(addons, duskmoor_folder);
        if (guide_engine_version()[0] != '\0' && !lw::same_ignoring_ascii_case(flavour, "_classic_era_") &&
            duskmoor_state(target) == duskmoor_stand_in &&
            steps.copy_tree(steps.context, duskmoor.c_str(),
                            joined(into.c_str(), own_folder_name(duskmoor.c_str()).c_str()).c_str()) != 0)
            return false;
    }
    const std::string wtf = lw::resolve_ignoring_case(target, "WTF");
    if (lw::is_folder(wtf.c_str()) == 1 &&
        steps.copy_tree(steps.context, wtf.c_str(), joined(backup, flavour.c_str(), "WTF").c_str()) != 0)
        return false;
    return true;
}

}  // namespace

bool is_install_backup_name(const char* name) {
    // Only the first 19 characters are tested, so "<stamp>_2" passes as well. A shorter name is
    // handed on whole, since substr from position 0 does not throw.
    return name != nullptr && lw::is_stamp(std::string_view(name).substr(0, 19));
}

void keep_newest_install_backups(const char* backup_root, const char* keep) {
    lw::StrList names;
    if (lw::list_folder(backup_root, &names) != 0) return;
    std::vector<std::string> backups;
    bool keep_is_one = false;
    for (std::int32_t i = 0; i < names.count; ++i) {
        const char* name = names.items[i];
        // Anything in the backups folder without a stamp at the start of its name, or that is not
        // a folder, is neither counted nor removed.
        if (name == nullptr || !is_install_backup_name(name)) continue;
        std::string path = joined(backup_root, name);
        if (lw::is_folder(path.c_str()) != 1) continue;
        // The backup of this install is the one it counts on, whatever its name sorts as.
        if (keep != nullptr && path == keep) {
            keep_is_one = true;
            continue;
        }
        backups.push_back(std::move(path));
    }
    lw::strlist_free(&names);
    // The paths share one root and the stamp has fixed-width fields from year to second, so byte
    // order puts older stamps first.
    std::sort(backups.begin(), backups.end());
    // The backup being kept takes one of the five places. With it present and seven others, room
    // is 4 and the three oldest are removed.
    const std::size_t room = install_backups_kept - (keep_is_one ? 1 : 0);
    // The sizes are unsigned, so the subtraction below needs this check to keep from wrapping
    // round.
    if (backups.size() <= room) return;
    for (std::size_t i = 0; i < backups.size() - room; ++i)
        lw::remove_tree(backups[i].c_str());
}

char* backup_addons(const lw::StrList* target_folders, const char* backup_root, const char* game_folder,
                    const char* version, char* message, std::size_t size, const FileSteps& steps) {
    if (target_folders == nullptr || backup_root == nullptr) return nullptr;
    const OwnedText stamp(lw::local_stamp());
    if (!stamp) {
        put_message(message, size, "could not make %s", backup_root);
        return nullptr;
    }
    std::string backup = joined(backup_root, stamp.get());
    // A second backup within the same second becomes "<stamp>_2", the next "<stamp>_3", so an
    // existing backup is not written into.
    for (int n = 2; lw::path_exists(backup.c_str()) == 1; ++n) {
        const std::string name = std::string(stamp.get()) + "_" + std::to_string(n);
        backup = joined(backup_root, name.c_str());
    }
    if (backup.empty() || lw::make_folders(backup.c_str()) != 0) {
        put_message(message, size, "could not make %s", backup.c_str());
        return nullptr;
    }
    for (std::int32_t i = 0; i < target_folders->count; ++i) {
        const char* target = target_folders->items[i];
        if (target == nullptr || !back_up_target(target, backup.c_str(), steps)) {
            put_message(message, size, "could not copy the old add-on and settings of %s",
                        own_folder_name(target != nullptr ? target : "").c_str());
            // A partial backup must not stay: its stamped name would count as one of the five and
            // could push out a complete one.
            lw::remove_tree(backup.c_str());
            return nullptr;
        }
    }
    const std::string note = "Corvane Zovor " + std::string(version != nullptr ? version : "") + " installed on " +
                             stamp.get() + "\nWoW folder: " + (game_folder != nullptr ? game_folder : "") + "\n";
    if (lw::write_whole_file(joined(backup.c_str(), backup_note_name).c_str(), note.data(), note.size()) != 0) {
        put_message(message, size, "could not write into %s", backup.c_str());
        lw::remove_tree(backup.c_str());
        return nullptr;
    }
    keep_newest_install_backups(backup_root, backup.c_str());
    return lw::dup_string(backup.c_str());
}

}  // namespace lw
