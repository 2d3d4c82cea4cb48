#pragma once

// The steps that change a game's AddOns folder. Each target flavour folder gets two staging
// folders beside its add-ons: ".lanternway-new-<id>", where the release is copied first, and
// ".lanternway-old-<id>", where the folders it replaces are moved aside. Moves never replace
// anything, so at every moment each old file is in exactly one place: the AddOns folder or the
// old staging folder (and, from before the first step, in the install backup).

#include <cstddef>
#include <string>

#include "core/base/base_strings.h"
#include "core/base/staged_targets.h"
#include "install/engine/file_steps.h"
#include "install/engine/payload.h"

namespace lw {

struct StepContext {
    const char* version = nullptr;
    // The step at which to fail on purpose ("copy", "verify", or "verify:_forever_"); null: none.
    const char* failure_step = nullptr;
};

// True when the context asks this step to fail in this flavour folder.
bool simulated_failure(const StepContext* context, const char* step, const char* flavour_folder);

// The current Unix time and a random number from 0 to 32767, both in lower-case hexadecimal.
std::string make_staging_id();

// Appends a target for the flavour folder, makes its new staging folder and copies the release
// into it: 0, or 1 with a message.
int stage_target(const StepContext* context, const PayloadOps* payload, const char* flavour_folder,
                 const char* staging_id, lw::StagedTargetList* targets, char* message, std::size_t size);
// On the last target: moves the old suite folders aside and the staged ones into place.
int swap_target(lw::StagedTargetList* targets, char* message, std::size_t size,
                const FileSteps& steps = real_file_steps());
// On the last target: the placed folders are the release's, file for file in number.
int verify_target(const StepContext* context, const PayloadOps* payload, const char* flavour_folder,
                  lw::StagedTargetList* targets, char* message, std::size_t size);

// Every target, newest first, as it was: what cannot be moved back stays in the old staging
// folder and gets one line in the log.
void roll_back_targets(lw::StagedTargetList* targets, lw::LogSink log, const FileSteps& steps = real_file_steps());
// Removes the staging folders of every target after a good install.
void finish_targets(lw::StagedTargetList* targets);

}  // namespace lw
