/*
 * Replaces the add-on folders of a game in steps that can be undone. For each target, stage_target
 * copies the release into a hidden folder inside AddOns, swap_target moves the old folders into a
 * second hidden one and the new ones into place, and verify_target compares the result with the
 * release. Swap and verify work on the last target in the list, so one target goes through all
 * three before the next is staged. The list records what was done, and either roll_back_targets
 * undoes it or finish_targets deletes the staging folders.
 */
#include "install/engine/staging.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <random>

#include "core/base/ascii_case.h"
#include "core/base/base_files.h"
#include "core/base/wine_paths.h"
#include "install/engine/addons_folder.h"
#include "install/engine/install_names.h"
#include "install/engine/step_text.h"
#include "install/engine/toc_files.h"
#include "install/suite_addons.h"

namespace lw {
namespace {

std::string own_folder_name(const char* folder) {
    std::string name = lw::base_name_of(folder != nullptr ? folder : "");
    while (!name.empty() && lw::is_separator(name.back()))
        name.pop_back();
    return name;
}

// Adds one target to the list and fills in its paths. The count goes up before the texts are
// allocated, so a target left half filled by a failed allocation is still in the list; rollback
// and finish check its paths for null. Growing the array may move it, so pointers to earlier
// targets must not be held across a call.
lw::StagedTarget* append_target(lw::StagedTargetList* targets, const std::string& addons, const char* staging_id) {
    auto* grown = static_cast<lw::StagedTarget*>(
        std::realloc(targets->items, sizeof(lw::StagedTarget) * static_cast<std::size_t>(targets->count + 1)));
    // When realloc fails, the old array is still valid and still owned by the list, so the targets
    // already staged can be rolled back.
    if (grown == nullptr) return nullptr;
    targets->items = grown;
    lw::StagedTarget* target = new (&grown[targets->count]) lw::StagedTarget();
    ++targets->count;
    const std::string old_name = std::string(old_staging_prefix) + staging_id;
    const std::string new_name = std::string(new_staging_prefix) + staging_id;
    target->addons_folder = lw::dup_string(addons.c_str());
    // Both staging folders lie inside AddOns itself, so the swap moves entries within one folder
    // tree instead of copying them from elsewhere.
    target->old_staging = lw::dup_string(joined(addons.c_str(), old_name.c_str()).c_str());
    target->new_staging = lw::dup_string(joined(addons.c_str(), new_name.c_str()).c_str());
    target->sibling_state = duskmoor_unknown;
    if (target->addons_folder == nullptr || target->old_staging == nullptr || target->new_staging == nullptr)
        return nullptr;
    return target;
}

lw::StagedTarget* last_target(lw::StagedTargetList* targets) {
    if (targets == nullptr || targets->count <= 0 || targets->items == nullptr) return nullptr;
    return &targets->items[targets->count - 1];
}

// The TOC version and the file count of one placed folder against the release's.
bool placed_folder_matches(const StepContext* context, const PayloadOps* payload, const char* addons, const char* name,
                           char* message, std::size_t size) {
    const char* version = context != nullptr && context->version != nullptr ? context->version : "";
    const std::string toc_name = std::string(name) + ".toc";
    char found[64];
    toc_version(joined(addons, name, toc_name.c_str()).c_str(), found, sizeof found);
    if (std::strcmp(found, version) != 0) {
        put_message(message, size, "the installed %s reads '%s', not %s", name, found, version);
        return false;
    }
    // The count comes from the payload, not from the staging copy, so a file lost in the copying
    // shows up here. If the release has 120 files and the placed folder 119, the target is
    // refused; a count of -1 is refused too.
    const int expected = payload->count_payload_files(payload->context, name);
    if (expected < 0 || expected != lw::count_files(joined(addons, name).c_str())) {
        put_message(message, size, "not every file of %s was copied", name);
        return false;
    }
    return true;
}

// Undoes one target from its records, whatever stage it reached. The new folders go first to free
// their names, then the old ones move back, and the new staging folder goes last. Failures are
// logged and the rest still goes on.
void roll_back_target(lw::StagedTarget& target, lw::LogSink log, const FileSteps& steps) {
    const char* addons = target.addons_folder;
    if (addons == nullptr) return;
    // Only names recorded in placed are removed here. If the swap stopped after two folders, just
    // those two are deleted.
    for (std::int32_t i = 0; i < target.placed.count; ++i) {
        if (target.placed.items[i] == nullptr) continue;
        const std::string placed = joined(addons, target.placed.items[i]);
        if (lw::path_exists(placed.c_str()) == 1) lw::remove_tree(placed.c_str());
    }
    if (target.old_staging != nullptr && lw::is_folder(target.old_staging) == 1) {
        lw::StrList entries;
        // Every name, so that the folder is removed below only when all of it came back.
        if (lw::list_every_name(target.old_staging, &entries) == 0) {
            bool all_back = true;
            for (std::int32_t i = 0; i < entries.count; ++i) {
                const char* entry = entries.items[i];
                // An entry without a name cannot be moved back, so the staging folder must stay.
                if (entry == nullptr) {
                    all_back = false;
                    continue;
                }
                const std::string live = joined(addons, entry);
                // The move does not replace an existing target, so whatever holds the name has to
                // go before the old folder can return.
                if (lw::path_exists(live.c_str()) == 1) lw::remove_tree(live.c_str());
                if (steps.move(steps.context, joined(target.old_staging, entry).c_str(), live.c_str()) != 0) {
                    lw::log_line(log, "  could not move back %s: it is kept in %s (and in the backup)", entry,
                                 target.old_staging);
                    all_back = false;
                }
            }
            // The staging folder may hold the last live copy of an old add-on. If two of three
            // entries came back, it stays with the third inside.
            if (all_back) lw::remove_tree(target.old_staging);
        } else {
            // Without a listing nothing can be moved back; say where it all is rather than stay
            // silent about folders the player would not find.
            lw::log_line(log, "  could not look into %s: what was moved aside is kept there (and in the backup)",
                         target.old_staging);
        }
        lw::strlist_free(&entries);
    }
    // This holds only copies of the release, so it can go whether or not the old folders came
    // back.
    if (target.new_staging != nullptr && lw::path_exists(target.new_staging) == 1) lw::remove_tree(target.new_staging);
}

}  // namespace

// Matches the configured step either alone, for every flavour, or as "<step>:<flavour folder
// name>" for one. With "verify:_classic_era_", the check of that flavour fails and the others run
// as usual. An unset or empty step switches this off.
bool simulated_failure(const StepContext* context, const char* step, const char* flavour_folder) {
    if (context == nullptr || context->failure_step == nullptr || context->failure_step[0] == '\0' || step == nullptr)
        return false;
    if (std::strcmp(context->failure_step, step) == 0) return true;
    const std::string scoped = std::string(step) + ":" + own_folder_name(flavour_folder);
    return scoped == context->failure_step;
}

std::string make_staging_id() {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<unsigned long> pick(0, 32767);
    char id[48];
    // The id is the time in hex followed directly by a random number of at most four hex digits:
    // time 0x65a0 and pick 255 give "65a0ff". Even a 64-bit time needs no more than 16 digits, so
    // 48 bytes are ample. The random part tells apart installs started in the same second.
    std::snprintf(id, sizeof id, "%lx%lx", static_cast<unsigned long>(std::time(nullptr)), pick(random));
    return id;
}

int stage_target(const StepContext* context, const PayloadOps* payload, const char* flavour_folder,
                 const char* staging_id, lw::StagedTargetList* targets, char* message, std::size_t size) {
    if (payload == nullptr || flavour_folder == nullptr || staging_id == nullptr || targets == nullptr) return 1;
    // The game's own AddOns folder in whatever letter case; made with the exact names only
    // where there is none, never a second one beside the player's.
    const std::string addons = lw::resolve_ignoring_case(flavour_folder, "Interface/AddOns");
    // The target joins the list before anything is created on disk, so a failure further down
    // still leaves the rollback a record to clean up from.
    lw::StagedTarget* target = append_target(targets, addons, staging_id);
    if (target == nullptr || lw::make_folders(target->addons_folder) != 0 ||
        lw::make_folders(target->new_staging) != 0) {
        put_message(message, size, "could not make the AddOns folder");
        return 1;
    }
    // copy_payload has already written the message that names the folder it could not copy.
    if (payload->copy_payload(payload->context, target->new_staging, message, size) != 0) return 1;
    char engine_version[64];
    // The engine is looked for in the staged copy, so the decision rests on what is about to be
    // put in place. The Duskmoor state is taken only when there is an engine and the flavour is
    // not Classic Era.
    if (toc_version(joined(target->new_staging, guide_engine_toc).c_str(), engine_version, sizeof engine_version) &&
        !lw::same_ignoring_ascii_case(own_folder_name(flavour_folder), "_classic_era_")) {
        target->sibling_state = duskmoor_state(flavour_folder);
    } else {
        // With the state unknown, swap_target leaves Duskmoor alone. Removing the staged languages
        // folder is what keeps swap_target from putting it in place.
        target->sibling_state = duskmoor_unknown;
        const std::string languages = joined(target->new_staging, languages_folder);
        if (lw::path_exists(languages.c_str()) == 1) lw::remove_tree(languages.c_str());
    }
    // Tested after the copy, so a simulated failure leaves a filled staging folder for the
    // rollback to clear.
    if (simulated_failure(context, "copy", flavour_folder)) {
        put_message(message, size, "simulated failure while copying (test)");
        return 1;
    }
    return 0;
}

// Moves the old folders aside and the new ones in for the target staged last. It undoes nothing
// itself: on failure it returns 1 with the folders as far as they got, and roll_back_targets has
// to follow.
int swap_target(lw::StagedTargetList* targets, char* message, std::size_t size, const FileSteps& steps) {
    lw::StagedTarget* target = last_target(targets);
    if (target == nullptr) return 1;
    const char* addons = target->addons_folder;
    if (lw::make_folders(target->old_staging) != 0) {
        put_message(message, size, "could not make a place for the old add-on");
        return 1;
    }
    lw::StrList names;
    suite_folders_in(addons, &names);
    for (std::int32_t i = 0; i < names.count; ++i) {
        const char* name = names.items[i];
        // Data folders stay where they are throughout, so the saved data in them takes no part in
        // the swap or the rollback.
        if (name == nullptr || is_data_folder(name)) continue;
        if (steps.move(steps.context, joined(addons, name).c_str(), joined(target->old_staging, name).c_str()) != 0) {
            put_message(message, size, "could not move the old %s aside (is something using it?)", name);
            lw::strlist_free(&names);
            return 1;
        }
    }
    lw::strlist_free(&names);
    const auto put_in_place = [&](const char* name) {
        if (steps.move(steps.context, joined(target->new_staging, name).c_str(), joined(addons, name).c_str()) != 0) {
            put_message(message, size, "could not put %s in place", name);
            return false;
        }
        // Recorded only after the move succeeded, because the rollback deletes every name in this
        // list from AddOns.
        lw::strlist_append(&target->placed, name);
        return true;
    };
    for (const std::string& name : suite_addon_folders()) {
        if (!put_in_place(name.c_str())) return 1;
    }
    if (target->sibling_state == duskmoor_stand_in) {
        // The folder the state was taken from, in its own letter case.
        const std::string live = lw::resolve_ignoring_case(addons, duskmoor_folder);
        // The name is taken from the resolved path, so a folder called "DUSKMOOR" goes aside and
        // comes back in that spelling.
        const std::string name = own_folder_name(live.c_str());
        if (lw::path_exists(live.c_str()) == 1 &&
            steps.move(steps.context, live.c_str(), joined(target->old_staging, name.c_str()).c_str()) != 0) {
            put_message(message, size, "could not move the old %s folder aside (is something using it?)",
                        duskmoor_folder);
            return 1;
        }
        lw::strlist_append(&target->moved_aside, name.c_str());
    }
    // Present only where stage_target left it, so the flavour need not be looked at again.
    if (lw::is_folder(joined(target->new_staging, languages_folder).c_str()) == 1 && !put_in_place(languages_folder))
        return 1;
    return 0;
}

// Reads the placed folders back from disk and compares them with the release. It changes nothing,
// so after a failure the caller still has to roll back.
int verify_target(const StepContext* context, const PayloadOps* payload, const char* flavour_folder,
                  lw::StagedTargetList* targets, char* message, std::size_t size) {
    lw::StagedTarget* target = last_target(targets);
    if (target == nullptr || payload == nullptr) return 1;
    if (simulated_failure(context, "verify", flavour_folder)) {
        put_message(message, size, "simulated failure while checking (test)");
        return 1;
    }
    const char* addons = target->addons_folder;
    for (const std::string& name : suite_addon_folders()) {
        if (!placed_folder_matches(context, payload, addons, name.c_str(), message, size)) return 1;
    }
    for (std::int32_t i = 0; i < target->placed.count; ++i) {
        const char* name = target->placed.items[i];
        if (name == nullptr) continue;
        bool suite = false;
        for (const std::string& known : suite_addon_folders())
            suite = suite || known == name;
        // The suite folders were checked above, so only other placed names, in practice the
        // languages folder, are compared here.
        if (!suite && !placed_folder_matches(context, payload, addons, name, message, size)) return 1;
    }
    if (!is_stand_in_folder(joined(addons, "Lanternway").c_str(), "Lanternway")) {
        put_message(message, size, "the installed Lanternway folder is not the stand-in");
        return 1;
    }
    for (std::int32_t i = 0; i < target->moved_aside.count; ++i) {
        const char* name = target->moved_aside.items[i];
        if (name == nullptr || lw::path_exists(joined(addons, name).c_str()) == 1) {
            put_message(message, size, "the old %s folder is still there", duskmoor_folder);
            return 1;
        }
    }
    return 0;
}

void roll_back_targets(lw::StagedTargetList* targets, lw::LogSink log, const FileSteps& steps) {
    if (targets == nullptr || targets->items == nullptr) return;
    // Targets are undone in the reverse of the order they were staged, the last one first.
    // Half-built and untouched targets pass through as well, since each step checks what exists.
    for (std::int32_t i = targets->count - 1; i >= 0; --i)
        roll_back_target(targets->items[i], log, steps);
}

// Deletes both staging folders of every target, and with them the old add-ons that were moved
// aside. After this roll_back_targets has nothing left to move back, so call it only once every
// target has been verified. The list itself is not freed here.
void finish_targets(lw::StagedTargetList* targets) {
    if (targets == nullptr || targets->items == nullptr) return;
    for (std::int32_t i = 0; i < targets->count; ++i) {
        const lw::StagedTarget& target = targets->items[i];
        if (target.old_staging != nullptr && lw::path_exists(target.old_staging) == 1)
            lw::remove_tree(target.old_staging);
        if (target.new_staging != nullptr && lw::path_exists(target.new_staging) == 1)
            lw::remove_tree(target.new_staging);
    }
}

}  // namespace lw
