/*
 * Turns saved files into archive entries in two layers. archive_again lists the files, drops those
 * whose stamp matches the one in importer.seen, hands the rest to merge_archives and notes their
 * stamps afterwards. merge_archives takes no notice of stamps: under a guard on each store it
 * loads both, reads the files one by one, feeds their tables through merge_list and
 * merge_current_session, and saves last. Merged entries stay in memory until those saves, so a
 * return before them leaves both stores on disk as they were.
 */
#include "hub/archive/archive_import.h"

#include <algorithm>
#include <utility>

#include "core/saved/saved_file_reader.h"
#include "core/store/store_edit_guard.h"
#include "hub/archive/archive_store.h"

namespace hub {
namespace {

// True when at least one direct value is not itself a table. An empty table gives false, as does
// one holding only tables or a value that is not a table, so merge_current_session can skip a
// session with no field of its own.
bool holds_a_plain_value(const lw::Value& table) {
    const lw::Table* entries = table.as_table();
    return entries != nullptr && std::any_of(entries->entries.begin(), entries->entries.end(),
                                             [](const lw::Entry& entry) { return !entry.second.is_table(); });
}

// Serves deaths and sessions alike; the caller picks the paths and the store. A file without the
// list gives zero counts, which the caller can add up without a check.
ArchiveMergeCounts merge_list(const DeathSessionArchive& archive, const lw::Value& saved,
                              const std::vector<std::string>& paths, ArchiveStore& store, const ArchiveEntry& templ,
                              const std::string& stamp) {
    const lw::Value* list = first_table_at(saved, paths);
    if (list == nullptr) return {};
    std::vector<FoundRecord> found;
    collect_archive_records(*list, "", 0, archive.record_depth, found);
    return merge_archive_entries(store, found, templ, stamp, "");
}

ArchiveMergeCounts merge_current_session(const DeathSessionArchive& archive, const lw::Value& saved,
                                         ArchiveStore& store, const ArchiveEntry& templ, const std::string& stamp) {
    // The paths are tried in order and the first usable one ends the loop, so a file yields at
    // most one current session. If the first table is empty and the second has a plain field, the
    // second is merged and a third is not looked at.
    for (const std::string& path : archive.current_session_tables) {
        const lw::Value* session = table_at_path(saved, path);
        if (session == nullptr || !holds_a_plain_value(*session)) continue;
        // The session is a single table and not a list, so it is wrapped as one record. It also
        // passes the archive's fallback key, where merge_list passes an empty one.
        return merge_archive_entries(store, {FoundRecord{"", *session}}, templ, stamp, archive.id_fallback_key);
    }
    return {};
}

}  // namespace

ArchiveMergeResult merge_archives(const DeathSessionArchive& archive, const std::vector<lw::SavedVarsFile>& files) {
    ArchiveMergeResult result;
    for (const lw::SavedVarsFile& file : files) {
        // The whole batch is checked before a store is locked or loaded, so one wrong file refuses
        // all of them with nothing merged.
        if (!file.is_valid()) {
            result.code = 1;
            result.message = "not a Corvane Zovor or Lanternway SavedVariables file";
            return result;
        }
    }
    if (archive.store == nullptr) {
        result.code = 2;
        result.message = "the Hub's archive-deaths file was left alone: there is no data folder";
        return result;
    }

    // Both stores from their load to their save, deaths first wherever both are held: the window
    // and the background instance each look at the saved files, and neither may drop what the
    // other took in. The saved files are only read meanwhile; nothing here waits on a server.
    const lw::StoreEditGuard deaths_guard(*archive.store, archive_store_name(archive_kind_deaths));
    const lw::StoreEditGuard sessions_guard(*archive.store, archive_store_name(archive_kind_sessions));
    ArchiveStore deaths;
    // The kind must be set before the load, because load_archive picks the store's name by it.
    deaths.kind = archive_kind_deaths;
    ArchiveStore sessions;
    sessions.kind = archive_kind_sessions;
    for (ArchiveStore* store : {&deaths, &sessions}) {
        if (!load_archive(*store, *archive.store)) {
            result.code = 2;
            result.message =
                "the Hub's " + std::string(archive_store_name(store->kind)) + " file was left alone: " + store->message;
            return result;
        }
    }

    const lw::SavedFileReader reader{archive.store->fs, lw::saved_file_max_bytes, lw::saved_file_attempts,
                                     lw::lua_file_limits};
    // Taken once, so all entries touched by this batch carry the same time; without a clock it is
    // empty.
    const std::string stamp = archive.clock != nullptr ? archive.clock->stamp() : std::string();

    for (const lw::SavedVarsFile& file : files) {
        // Files of the earlier name predate the Death Log and Session Summary.
        if (file.legacy) continue;
        const std::string path = file.path_on_disk(archive.store->fs);
        const lw::SavedRead read = reader.read(path);
        // A file that is gone is skipped silently, while other read failures are listed in
        // passed_over. Neither reaches read_paths.
        if (read.code == lw::saved_read_missing) continue;
        if (read.code != 0) {
            result.passed_over.push_back(path + ": " + read.message);
            continue;
        }
        // Counted before the contents are looked at: a file that reads well but lacks the suite's
        // table still counts as read, so archive_again can remember its stamp and not read it at
        // each look.
        ++result.files_read;
        result.read_paths.push_back(path);
        const lw::Value* saved = read.table(file.table_names().front());
        if (saved == nullptr || !saved->is_table()) continue;

        // Built afresh for each file, so one character's names cannot carry over to the next
        // file's records.
        ArchiveEntry templ;
        templ.character = {lw::flavor_folder_name(file.flavor), file.account, file.realm, file.character};

        const ArchiveMergeCounts died = merge_list(archive, *saved, archive.death_tables, deaths, templ, stamp);
        const ArchiveMergeCounts played = merge_list(archive, *saved, archive.session_tables, sessions, templ, stamp);
        // Goes into the same store as the listed sessions, so both counts are summed: 2 added from
        // the list and 1 from here raise sessions_added by 3.
        const ArchiveMergeCounts current = merge_current_session(archive, *saved, sessions, templ, stamp);
        result.deaths_added += died.added;
        result.sessions_added += played.added + current.added;
        result.updated += died.updated + played.updated + current.updated;
    }

    // Deaths first: when their save fails the sessions are not saved either, so the next look
    // reads the whole batch again, and the merge keeps that from doubling anything.
    for (const ArchiveStore* store : {&deaths, &sessions}) {
        if (!store->changed) continue;
        const lw::StoreOutcome saved = save_archive(*store, *archive.store);
        if (saved.code != 0) {
            // The counts keep what was merged in memory, so a caller must look at the code before
            // reporting them as archived.
            result.code = 3;
            result.message = "the Hub's " + std::string(archive_store_name(store->kind)) +
                             " file could not be saved: " + saved.message;
            return result;
        }
    }
    result.message = "done";
    return result;
}

ArchiveImportResult archive_again(ArchiveImporter& importer, const std::vector<lw::WowFlavor>& flavours) {
    ArchiveImportResult result;
    std::vector<lw::SavedVarsFile> changed;
    std::map<std::string, lw::FileStamp> noted;
    // Without a file system nothing is found and the result is "nothing changed" with code 0. A
    // null archive is reported only when there is something to merge.
    if (importer.fs != nullptr) {
        for (const lw::WowFlavor& flavour : flavours) {
            for (lw::SavedVarsFile& file : lw::find_saved_vars_files(*importer.fs, flavour)) {
                if (file.legacy) continue;
                std::string path = file.path_on_disk(importer.fs);
                // The stamp is taken before the file is read. If the game writes in between, the
                // remembered stamp is the older one, so the next look sees a difference and reads
                // the file again.
                const std::optional<lw::FileStamp> stamp = importer.fs->stat(path);
                if (!stamp) continue;
                const auto known = importer.seen.find(path);
                if (known != importer.seen.end() && known->second == *stamp) continue;
                noted[std::move(path)] = *stamp;
                changed.push_back(std::move(file));
            }
        }
    }
    result.changed = static_cast<int>(changed.size());
    if (changed.empty()) {
        result.message = "nothing changed";
        return result;
    }
    if (importer.archive == nullptr) {
        result.code = 2;
        result.message = "the Hub's archive-deaths file was left alone: there is no archive";
        return result;
    }

    ArchiveMergeResult merged = merge_archives(*importer.archive, changed);
    result.code = merged.code;
    result.message = std::move(merged.message);
    result.files_read = merged.files_read;
    result.read_paths = std::move(merged.read_paths);
    result.passed_over = std::move(merged.passed_over);
    result.deaths_added = merged.deaths_added;
    result.sessions_added = merged.sessions_added;
    result.updated = merged.updated;
    // A file passed over, gone before its read, or part of a failed batch keeps its old stamp, so
    // the next look reads it again.
    if (result.code == 0) {
        for (const std::string& path : result.read_paths) {
            // merge_archives builds the paths anew, so they are matched by text with those noted
            // above; a path without a noted stamp is not remembered.
            const auto at = noted.find(path);
            if (at != noted.end()) importer.seen[path] = at->second;
        }
    }
    return result;
}

}  // namespace hub
