#pragma once

// Names of the backup folders a saved table can be put back from: "snap-" folders of "Back up
// now" and "sv-" folders left by the safe editor before a change.

#include <string>
#include <string_view>

namespace lw {

// The part after "snap-" or "sv-" (the stamp "dddd-dd-dd_dd-dd-dd", optionally "_" and 1 to 6
// digits), or an empty view when the name is not such a backup folder name. The result points
// into `name`.
std::string_view parse_backup_name(std::string_view name);

// The counter of a part given by parse_backup_name: 1 when it carries none.
int backup_name_counter(std::string_view part);

// True when backup folder `a` is newer than `b`: the later stamp first, then the larger counter.
// "snap-" and "sv-" folders mix in one list; names of equal stamp and counter are neither newer.
// Both must be names parse_backup_name accepts.
bool backup_newer_first(std::string_view a, std::string_view b);

// "Back up now, 2024-01-31 12:00:00" or "Before a change, 2024-01-31 12:00:00 (2)"; empty for a
// name that is not a backup folder name.
std::string backup_kind_label(std::string_view name);

}  // namespace lw
