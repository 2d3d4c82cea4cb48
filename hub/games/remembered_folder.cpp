#include "hub/games/remembered_folder.h"

#include <utility>

#include "core/store/store_edit_guard.h"
#include "core/value/value.h"

namespace hub {
namespace {

constexpr std::string_view folder_key = "folder";

}  // namespace

std::string load_remembered_game_folder(const lw::HubStore& store) {
    const lw::StoreRead read = store.load(game_folder_store_name);
    if (read.code != lw::store_read_ok) return {};
    return lw::string_field(read.table, folder_key);
}

lw::StoreOutcome remember_game_folder(const lw::HubStore& store, std::string_view folder) {
    // The window and the background instance share the store: one load-change-save at a time.
    const lw::StoreEditGuard guard(store, game_folder_store_name);
    const lw::StoreRead read = store.load(game_folder_store_name);
    // Nothing kept and nothing to keep: no file is made just to say so. (A file that cannot be read
    // is left alone by the save, which says why.)
    if (folder.empty() && read.code == lw::store_missing) return lw::StoreOutcome{0, "saved"};
    lw::Entries entries;
    if (!folder.empty()) entries.emplace_back(lw::Value(folder_key), lw::Value(folder));
    return store.save(game_folder_store_name, lw::value_from_table(std::move(entries)), read.code == lw::store_missing);
}

}  // namespace hub
