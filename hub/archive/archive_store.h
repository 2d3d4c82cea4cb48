#pragma once

// The two archive stores on disk: "archive-deaths" and "archive-sessions" in the Hub store. A store
// this version cannot understand (written by a newer Hub, or not shaped as an archive) is refused
// and never written, so nothing the user had archived is lost to a misreading.

#include <vector>

#include "core/store/hub_store.h"
#include "hub/archive/archive.h"

namespace hub {

// Fills the store whose kind the caller set. False, with code 2 or 3 and a message, when the
// store cannot be read or its contents are refused; code 1 (no file yet) is an empty archive.
bool load_archive(ArchiveStore& store, const lw::HubStore& hub_store);

// Writes the whole store; an archive that had no file when it was loaded is written only while
// there still is none.
lw::StoreOutcome save_archive(const ArchiveStore& store, const lw::HubStore& hub_store);

// The entry's table: its stored table with the known keys set where they stand and the missing
// ones appended.
lw::Value archive_entry_table(const ArchiveEntry& entry, const lw::Entries& stored);

// The entries of one store in archive order, or none when it cannot be read. `code` (when given)
// receives the store's code: 0 and 1 mean the archive is readable.
std::vector<ArchiveEntry> list_archive(const DeathSessionArchive& archive, int kind, int* code = nullptr);

}  // namespace hub
