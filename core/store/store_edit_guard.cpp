#include "core/store/store_edit_guard.h"

#include <map>
#include <memory>
#include <string>

#include "core/base/paths.h"
#include "core/platform/file_lock.h"

namespace lw {

// One per store of a folder. `depth` and `file` belong to the thread that holds `mutex`.
struct StoreEditSlot {
    std::recursive_mutex mutex;
    int depth = 0;
    FileLock file;
};

namespace {

std::string guard_key(const HubStore& store, std::string_view name) {
    std::string key;
    for (const std::string& part : split_path(store.folder)) {
        key += '/';
        key += part;
    }
    key += '/';
    key += name;
    return key;
}

// Never destroyed, not even at exit: a worker still saving while the program ends must not find
// its guard gone.
StoreEditSlot& slot_for(const std::string& key) {
    static auto* map_mutex = new std::mutex;
    static auto* slots = new std::map<std::string, std::unique_ptr<StoreEditSlot>>;
    const std::lock_guard<std::mutex> hold(*map_mutex);
    std::unique_ptr<StoreEditSlot>& slot = (*slots)[key];
    if (!slot) slot = std::make_unique<StoreEditSlot>();
    return *slot;
}

// Beside the store file, where the store itself says its folder is. Nothing is made for a name or
// a folder the store refuses: no lock file inside a game folder.
FileLock take_file_lock(const HubStore& store, std::string_view name) {
    if (!is_store_name(name) || !store.folder_is_safe()) return {};
    return FileLock::take(join_path(store.folder, std::string(name) + ".lock"));
}

}  // namespace

StoreEditGuard::StoreEditGuard(const HubStore& store, std::string_view name)
    : slot_(slot_for(guard_key(store, name))), lock_(slot_.mutex) {
    // A second lock of the same file from this program would wait for the first for ever.
    if (slot_.depth++ == 0) slot_.file = take_file_lock(store, name);
}

StoreEditGuard::~StoreEditGuard() {
    if (--slot_.depth == 0) slot_.file.release();
}

}  // namespace lw
