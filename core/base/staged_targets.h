#pragma once

// The installer's list of the game flavour folders it is staging an install into: plain records
// with heap strings, as the base module's other records, released as a whole by free_target_list.

#include <cstdint>

#include "core/base/base_strings.h"

namespace lw {

struct StagedTarget {
    char* addons_folder = nullptr;   // the flavour folder's Interface/AddOns
    char* old_staging = nullptr;     // where the replaced add-on folders are moved aside ("-old-")
    char* new_staging = nullptr;     // where the new add-on folders are unpacked first ("-new-")
    StrList placed;                  // folder names put in place
    StrList moved_aside;             // folder names moved aside
    std::int32_t sibling_state = 0;  // the state of the sibling add-on folder; owns nothing
};

struct StagedTargetList {
    StagedTarget* items = nullptr;  // allocated with malloc
    std::int32_t count = 0;
};

// Releases what every record owns and the array; the list is empty afterwards.
void free_target_list(StagedTargetList* list);

}  // namespace lw
