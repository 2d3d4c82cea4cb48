#include "install/engine/add_on_installer.h"

#include <memory>

#include "core/base/base_files.h"
#include "core/base/paths.h"
#include "core/base/staged_targets.h"
#include "core/base/wine_paths.h"
#include "core/text/control_bytes.h"
#include "install/engine/addons_folder.h"
#include "install/engine/install_backup.h"
#include "install/engine/install_names.h"
#include "install/engine/payload.h"
#include "install/engine/staging.h"
#include "install/engine/step_text.h"

namespace lw {
namespace {

// Messages and log lines quote folder names and TOC texts from the game folder; control bytes in
// them are shown escaped, so no such name can cut or hide part of a line.
InstallResult refused(std::int32_t code, const std::string& message) {
    InstallResult result;
    result.code = code;
    result.message = lw::escape_control_bytes(message);
    return result;
}

struct PayloadOpsDeleter {
    void operator()(PayloadOps* ops) const { free_payload_ops(ops); }
};

struct TargetList {
    lw::StagedTargetList list;
    ~TargetList() { lw::free_target_list(&list); }
};

struct FolderList {
    lw::StrList list;
    ~FolderList() { lw::strlist_free(&list); }
};

void append_log_line(void* user, const char* text) {
    static_cast<InstallResult*>(user)->log.push_back(lw::escape_control_bytes(text != nullptr ? text : ""));
}

// A staging id whose folders are in no target yet, so that nothing a killed earlier install, or
// an earlier target of this one, left there is ever taken for this target's own.
std::string free_staging_id(const std::vector<lw::WowFlavor>& targets) {
    std::string id = make_staging_id();
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool taken = false;
        for (const lw::WowFlavor& target : targets) {
            const std::string addons = lw::resolve_ignoring_case(target.folder, "Interface/AddOns");
            for (const char* prefix : {old_staging_prefix, new_staging_prefix}) {
                const std::string name = prefix + id;
                if (lw::path_exists(joined(addons.c_str(), name.c_str()).c_str()) == 1) taken = true;
            }
        }
        if (!taken) break;
        id = make_staging_id();
    }
    return id;
}

// Nothing of the swap may move before the install backup and the staged copy are on the disk:
// after a power cut ext4 can keep a rename yet lose the contents of the files it names, in the
// live folder and in the backup alike. `waiting` holds the folders not yet flushed.
bool copies_on_disk(const FileSteps& steps, std::vector<std::string>& waiting, const lw::StagedTargetList& staged,
                    char* message, std::size_t size) {
    waiting.emplace_back(staged.items[staged.count - 1].new_staging);
    if (sync_file_systems_of(steps, waiting) != 0) {
        put_message(message, size, "could not make sure the backup and the new add-on folders are on the disk");
        return false;
    }
    waiting.clear();
    return true;
}

// The folders the swap moved into and out of, flushed so that the new add-on stays in place after
// a power cut. The install is finished by then, and undoing it would take more moves of the same
// kind: a folder that cannot be flushed is only named in the log.
void flush_moved_folders(const FileSteps& steps, const lw::StagedTargetList& staged, lw::LogSink log) {
    for (std::int32_t i = 0; i < staged.count; ++i) {
        const lw::StagedTarget& target = staged.items[i];
        for (const char* folder : {target.addons_folder, target.old_staging, target.new_staging}) {
            if (folder == nullptr || lw::is_folder(folder) != 1) continue;
            if (steps.sync_folder(steps.context, folder) != 0) {
                lw::log_line(log,
                             "  could not flush %s to the disk: the install is done, but a power cut soon could "
                             "undo part of it",
                             folder);
            }
        }
    }
}

}  // namespace

InstallResult install_suite(lw::IWowProcess* wow, const std::string& game_folder,
                            const std::vector<lw::WowFlavor>& given, const InstallRequest& request) {
    return install_suite(wow, game_folder, given, request, real_file_steps());
}

InstallResult install_suite(lw::IWowProcess* wow, const std::string& game_folder,
                            const std::vector<lw::WowFlavor>& given, const InstallRequest& request,
                            const FileSteps& steps) {
    if (given.empty()) return refused(install_no_targets, "no Classic Era or Forever folder was given");
    if (game_folder.empty()) return refused(install_refused_folder, "no game folder was given; nothing was changed");
    // Each flavour folder once: a second install of the same folder would back it up again over
    // the first copy, copy the release again and set the first one's fresh copy aside, doubling
    // every write and move, and the time a failure or a power cut can land in the middle.
    std::vector<lw::WowFlavor> targets;
    for (const lw::WowFlavor& target : given) {
        // The flavour folder the game plays from: "_Classic_Era_" when that is the only spelling
        // there, as under Wine; never a second spelling beside the exact one.
        const std::string expected = lw::resolve_ignoring_case(game_folder, lw::flavor_folder_name(target.flavor));
        if (lw::join_path(target.folder, "") != lw::join_path(expected, "")) {
            return refused(install_refused_folder,
                           "'" + target.folder + "' is not " + expected +
                               "; only the Classic Era and Forever folders directly inside the game folder are "
                               "installed into; nothing was changed");
        }
        bool known = false;
        for (const lw::WowFlavor& earlier : targets)
            known = known || lw::join_path(earlier.folder, "") == lw::join_path(target.folder, "");
        if (!known) targets.push_back(target);
    }
    if (request.backup_root.empty())
        return refused(install_backup_failed, "no backup folder was given; nothing was changed");

    const std::unique_ptr<PayloadOps, PayloadOpsDeleter> payload(
        make_payload_ops(request.payload_folder.c_str(), request.version.c_str()));
    char message[message_size] = {};
    if (payload == nullptr || payload->check_payload(payload->context, message, sizeof message) != 1)
        return refused(install_zip_incomplete, message);
    payload->context->steps = &steps;
    if (wow == nullptr || wow->is_running(game_folder))
        return refused(install_wow_running, "World of Warcraft is running; nothing was changed");

    FolderList folders;
    for (const lw::WowFlavor& target : targets) {
        lw::strlist_append(&folders.list, target.folder.c_str());
        const std::string addons = lw::resolve_ignoring_case(target.folder, "Interface/AddOns");
        const std::string test_folder = lw::is_folder(addons.c_str()) == 1 ? addons : target.folder;
        if (!can_write_folder(test_folder.c_str())) {
            return refused(install_not_writable, "this program may not write into " + target.folder +
                                                     "; nothing was changed (it never raises its own rights)");
        }
    }

    message[0] = '\0';
    const OwnedText backup(backup_addons(&folders.list, request.backup_root.c_str(), game_folder.c_str(),
                                         request.version.c_str(), message, sizeof message, steps));
    if (!backup) return refused(install_backup_failed, std::string("the backup could not be made: ") + message);

    InstallResult result;
    result.backup_folder = backup.get();
    const lw::LogSink log{&result, append_log_line};
    const StepContext context{payload->context->version,
                              request.failure_step.empty() ? nullptr : request.failure_step.c_str()};
    TargetList staged;
    std::vector<std::string> not_on_disk{result.backup_folder};
    for (const lw::WowFlavor& target : targets) {
        message[0] = '\0';
        const char* folder = target.folder.c_str();
        // Each target its own staging folders: two flavour folders may share one AddOns folder
        // through a link, and with one id the second would mistake the first one's folders for
        // its own, so that a rollback removed the player's folders it had just put back.
        const std::string staging_id = free_staging_id(targets);
        if (stage_target(&context, payload.get(), folder, staging_id.c_str(), &staged.list, message, sizeof message) !=
                0 ||
            !copies_on_disk(steps, not_on_disk, staged.list, message, sizeof message) ||
            swap_target(&staged.list, message, sizeof message, steps) != 0 ||
            verify_target(&context, payload.get(), folder, &staged.list, message, sizeof message) != 0) {
            roll_back_targets(&staged.list, log, steps);
            result.code = install_failed_put_back;
            result.message = lw::escape_control_bytes(message) + " (everything was put back)";
            return result;
        }
    }
    if (wow->is_running(game_folder)) {
        roll_back_targets(&staged.list, log, steps);
        result.code = install_wow_started_put_back;
        result.message = "World of Warcraft started; everything was put back";
        return result;
    }
    flush_moved_folders(steps, staged.list, log);
    finish_targets(&staged.list);
    result.code = install_ok;
    result.message = "installed";
    return result;
}

std::string_view install_result_word(std::int32_t code) {
    switch (code) {
        case install_ok:
            return "ok";
        case install_no_targets:
            return "no-targets";
        case install_zip_incomplete:
            return "zip-incomplete";
        case install_wow_running:
            return "wow-running";
        case install_not_writable:
            return "not-writable";
        case install_backup_failed:
            return "backup-failed";
        case install_failed_put_back:
            return "failed-put-back";
        case install_wow_started_put_back:
            return "wow-started-put-back";
        case install_refused_folder:
            return "refused-folder";
        default:
            return "unknown";
    }
}

}  // namespace lw
