#pragma once

// Putting one plan into a game's plan file, or taking one out. Every call reads the file afresh
// and, when it changes anything, writes the whole set of plans again through send_plans; nothing
// is kept between calls.

#include <functional>
#include <string>
#include <vector>

#include "core/addon/plan_send.h"
#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace hub {

struct PlanSendResult {
    bool ok = false;  // written and read back
    std::string text;
    std::vector<std::string> lines;  // the check's reasons, one sentence each
    // Where the plan file that could not be read was copied before it was started again; empty
    // when nothing was copied. Senders that word their own result name it (unreadable_copy_kept_text).
    std::string kept_copy;
};

// A plan file that cannot be read as one is started again with the new plan, after a copy of it
// was kept in `data_folder` (the Hub's data folder); when no copy can be made nothing changes.
// The add-on's guard is held from the first look at the file to the read-back, so no other
// writer of the add-on runs in between.
//
// Keeps the plans of other ids; a plan of the same id is replaced in its place.
PlanSendResult send_plan(lw::IFileSystem& fs, const lw::WowInstall& install, const lw::Value& plan, lw::IClock& clock,
                         const std::string& data_folder);
// The same, and drops the plans of the same slot (same_plan_slot) first.
PlanSendResult send_plan_replacing(lw::IFileSystem& fs, const lw::WowInstall& install, const lw::Value& plan,
                                   lw::IClock& clock, const std::string& data_folder);
PlanSendResult put_plan(lw::IFileSystem& fs, const lw::WowInstall& install, const lw::Value& plan, lw::IClock& clock,
                        bool drop_same_slot, const std::string& data_folder);
// A file that cannot be read as a plan file is left as it is.
PlanSendResult remove_plans(lw::IFileSystem& fs, const lw::WowInstall& install, int game, const std::string& plan_id,
                            lw::IClock& clock);

// For the window's pages: runs `change` (a send or a removal for `game` in that install) only when
// no job on another thread is writing the same plans add-on just now (prices, ticket numbers), and
// otherwise refuses at once with addon_in_use_text instead of holding the window until it ends.
// The guard stays held while `change` runs, which takes it again on the same thread.
PlanSendResult unless_addon_in_use(const lw::WowInstall& install, int game,
                                   const std::function<PlanSendResult()>& change);

// The result of a send for the player: `success_text` when it was written, otherwise why not,
// with each refusal as a line (another plan's refusals name that plan's id).
PlanSendResult plans_send_outcome_text(const lw::PlanSendOutcome& outcome, int game, const std::string& title,
                                       const std::string& plan_id, const std::string& success_text);

}  // namespace hub
