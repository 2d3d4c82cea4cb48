#include "core/base/staged_targets.h"

#include <cstdlib>

namespace lw {

void free_target_list(StagedTargetList* list) {
    if (list == nullptr) return;
    for (std::int32_t i = 0; i < list->count && list->items != nullptr; ++i) {
        StagedTarget& target = list->items[i];
        std::free(target.addons_folder);
        std::free(target.old_staging);
        std::free(target.new_staging);
        target.addons_folder = target.old_staging = target.new_staging = nullptr;
        strlist_free(&target.placed);
        strlist_free(&target.moved_aside);
    }
    std::free(list->items);
    list->items = nullptr;
    list->count = 0;
}

}  // namespace lw
