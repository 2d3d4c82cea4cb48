/*
 * Checks that an unpacked release is complete and consistent, and copies its folders to a
 * destination. make_payload_ops binds a payload folder and version to a table of functions, and
 * callers pass the table's context back to each of them. check_payload also stores the guide
 * engine's version in a process-wide buffer, which the install backup reads later, so the check
 * has to come first.
 */
#include "install/engine/payload.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/base/base_files.h"
#include "install/engine/install_names.h"
#include "install/engine/step_text.h"
#include "install/engine/toc_files.h"
#include "install/suite_addons.h"

namespace lw {
namespace {

char g_guide_engine_version[64] = {};

void clear_guide_engine_version() { g_guide_engine_version[0] = '\0'; }

// "<folder>/<name>/<name>.toc" is a file whose version is exactly `version`.
bool has_version(const char* folder, const char* name, const char* version) {
    const std::string toc_name = std::string(name) + ".toc";
    const std::string toc = joined(folder, name, toc_name.c_str());
    char found[64];
    // The buffer is compared only after toc_version has reported success, since it starts out
    // uninitialised.
    return lw::is_file(toc.c_str()) == 1 && toc_version(toc.c_str(), found, sizeof found) &&
           std::strcmp(found, version) == 0;
}

}  // namespace

PayloadOps* make_payload_ops(const char* payload_folder, const char* version) {
    auto* context = new (std::nothrow) PayloadContext();
    auto* ops = new (std::nothrow) PayloadOps();
    char* folder = lw::dup_string(payload_folder != nullptr ? payload_folder : "");
    // All three allocations are tried before the check. Freeing or deleting a null pointer does
    // nothing, so one cleanup serves whichever of them failed.
    if (context == nullptr || ops == nullptr || folder == nullptr) {
        std::free(folder);
        delete context;
        delete ops;
        return nullptr;
    }
    context->folder = folder;
    // snprintf ends the text with a null even when it has to cut it, so the later strcmp calls
    // stay within the array.
    std::snprintf(context->version, sizeof context->version, "%s", version != nullptr ? version : "");
    ops->context = context;
    ops->check_payload = check_payload;
    ops->copy_payload = copy_payload;
    ops->count_payload_files = count_payload_files;
    return ops;
}

void free_payload_ops(PayloadOps* ops) {
    if (ops == nullptr) return;
    // The folder text belongs to the context, so it is freed before the context that points to it.
    if (ops->context != nullptr) std::free(ops->context->folder);
    delete ops->context;
    delete ops;
}

int check_payload(const PayloadContext* context, char* message, std::size_t size) {
    if (context == nullptr || context->folder == nullptr) return 0;
    const char* payload = context->folder;
    const char* version = context->version;
    for (const std::string& name : suite_addon_folders()) {
        if (!has_version(payload, name.c_str(), version)) {
            put_message(message, size, "%s is missing or is not version %s", name.c_str(), version);
            return 0;
        }
    }
    if (!is_stand_in_folder(joined(payload, "Lanternway").c_str(), "Lanternway")) {
        put_message(message, size, "the Lanternway folder is not the stand-in (no code)");
        return 0;
    }
    // Emptied before the engine is looked for, so that a release without one does not keep the
    // version found by an earlier check.
    clear_guide_engine_version();
    if (lw::path_exists(joined(payload, duskmoor_folder).c_str()) == 1) {
        put_message(message, size,
                    "there is a small stand-in folder from an earlier Corvane Zovor in it, which Corvane "
                    "Zovor does not install");
        return 0;
    }
    const std::string engine_toc = joined(payload, guide_engine_toc);
    if (lw::is_file(engine_toc.c_str()) == 1) {
        // The version is read straight into the shared buffer, so the refusals below empty it
        // again; otherwise a refused release would still look like one with an engine.
        if (!toc_version(engine_toc.c_str(), g_guide_engine_version, sizeof g_guide_engine_version)) {
            clear_guide_engine_version();
            put_message(message, size, "the guide engine inside CorvaneSuite has no version");
            return 0;
        }
        // A release with the guide engine must also carry the languages folder, at the release's
        // own version and not the engine's.
        if (!has_version(payload, languages_folder, version)) {
            clear_guide_engine_version();
            put_message(message, size, "%s is missing or is not version %s", languages_folder, version);
            return 0;
        }
    } else if (lw::is_folder(joined(payload, languages_folder).c_str()) == 1) {
        // The reverse case: languages without an engine mean an incomplete release, as the two
        // come together or not at all.
        put_message(message, size, "the %s folder is there but the guide engine inside CorvaneSuite is not",
                    languages_folder);
        return 0;
    }
    return 1;
}

int copy_payload(const PayloadContext* context, const char* destination, char* message, std::size_t size) {
    if (context == nullptr || context->folder == nullptr || destination == nullptr) return 1;
    const FileSteps& steps = context->steps != nullptr ? *context->steps : real_file_steps();
    const auto copy_one = [&](const char* name) {
        if (steps.copy_tree(steps.context, joined(context->folder, name).c_str(), joined(destination, name).c_str()) ==
            0)
            return true;
        // What was already copied stays in the destination. For a staged target, the rollback
        // removes it along with the new staging folder.
        put_message(message, size, "could not copy %s", name);
        return false;
    };
    for (const std::string& name : suite_addon_folders()) {
        if (!copy_one(name.c_str())) return 1;
    }
    // Copied whatever the flavour. stage_target takes it out again where it does not belong.
    if (lw::is_folder(joined(context->folder, languages_folder).c_str()) == 1 && !copy_one(languages_folder)) return 1;
    return 0;
}

int count_payload_files(const PayloadContext* context, const char* name) {
    // The -1 cannot be mistaken for an empty folder's count of 0, and placed_folder_matches treats
    // it as a mismatch.
    if (context == nullptr || context->folder == nullptr || name == nullptr) return -1;
    return lw::count_files(joined(context->folder, name).c_str());
}

const char* guide_engine_version() { return g_guide_engine_version; }

}  // namespace lw
