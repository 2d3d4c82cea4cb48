#pragma once

// A talent plan on its way into the plans add-on: the checks the page makes before the plan file
// is touched, and the title the player's name box gives.

#include <QString>

#include <string>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"
#include "planners/plans/plan_sending.h"

namespace hubui {

// A plan's title holds at most this many bytes.
inline constexpr std::size_t plan_title_max_bytes = 120;

// The typed name trimmed and cut by whole characters until its UTF-8 form fits a title; empty when
// nothing but blanks was typed.
std::string plan_title_text(const QString& typed);

// Refuses a plan the plan check would not take, or that is no talent plan, before it looks for
// the game; then sends it with send_plan into the game's plan file (copies of an unreadable plan
// file go into `data_folder`).
hub::PlanSendResult send_talent_plan(lw::IFileSystem& fs, const lw::WowInstall& install, const lw::Value& plan,
                                     lw::IClock& clock, const std::string& data_folder);

}  // namespace hubui
