#include "ui/auction/icons/icon_cache.h"

namespace hubui::auc {
namespace {

// Painting code has no path to the controller that owns the cache; it finds the cache here.
IconCache* current_cache = nullptr;

}  // namespace

IconCache* current_icon_cache() { return current_cache; }

void set_current_icon_cache(IconCache* cache) { current_cache = cache; }

}  // namespace hubui::auc
