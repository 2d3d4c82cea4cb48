#include "core/store/store_edit_guard.h"

#include <map>
#include <memory>
#include <string>

namespace lw {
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
std::recursive_mutex& guard_for(const std::string& key) {
    static auto* map_mutex = new std::mutex;
    static auto* guards = new std::map<std::string, std::unique_ptr<std::recursive_mutex>>;
    const std::lock_guard<std::mutex> hold(*map_mutex);
    std::unique_ptr<std::recursive_mutex>& slot = (*guards)[key];
    if (!slot) slot = std::make_unique<std::recursive_mutex>();
    return *slot;
}

}  // namespace

StoreEditGuard::StoreEditGuard(const HubStore& store, std::string_view name)
    : lock_(guard_for(guard_key(store, name))) {}

}  // namespace lw
