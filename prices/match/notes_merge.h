#pragma once

// The house matcher reads the notes when its run starts and saves them when it ends, and a run can
// take minutes of asking the price server. Meanwhile the user may choose a house, forget one or
// view another on the auction pages. So the matcher's save does not write its copy over the file:
// it takes the store's StoreEditGuard, loads the notes again and lays its own changes over them.

#include "core/store/hub_store.h"
#include "prices/match/house_match_notes.h"

namespace lw {

// A three-way merge, entry by entry (matches and unsure scans by key, then the viewing text):
// what the matcher did not change comes from disk; what it changed comes from the matcher, except
// where the disk now holds a choice of the user, which always stays. The order is the matcher's,
// then what only the disk holds, in its order. The day's count of asks is the matcher's.
HouseMatchNotes merge_house_match_notes(const HouseMatchNotes& at_start, const HouseMatchNotes& mine,
                                        const HouseMatchNotes& on_disk);

// Manual choices first, then the newer `at`; the first 200 stay.
void cap_house_matches(HouseMatchNotes& notes);

// Under the guard: loads the notes, merges, caps and saves. A notes file that cannot be read now
// is left alone (its load code and message).
StoreOutcome save_matcher_notes(const HubStore& store, const HouseMatchNotes& at_start, const HouseMatchNotes& mine);

}  // namespace lw
