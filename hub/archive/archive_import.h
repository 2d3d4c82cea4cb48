#pragma once

// "Look again": reads the suite's saved files that changed since their last good read and merges
// their deaths and sessions into the archive. The game's files are only read; the only files
// written are the two archive stores.

#include <map>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "hub/archive/archive.h"

namespace hub {

// Remembers, for this run only, the stamp each saved file had when it was last read without
// trouble; the first look of a run reads everything again, which the merge makes harmless.
struct ArchiveImporter {
    lw::IFileSystem* fs = nullptr;                 // not owned
    const DeathSessionArchive* archive = nullptr;  // not owned
    std::map<std::string, lw::FileStamp> seen;     // by full path
};

struct ArchiveMergeResult {
    // 0 done, 1 a file is not a suite saved file, 2 a store was left alone, 3 a store's save failed.
    int code = 0;
    std::string message;
    int files_read = 0;
    std::vector<std::string> read_paths;
    std::vector<std::string> passed_over;  // "<full path>: <reader message>"
    int deaths_added = 0;
    int sessions_added = 0;
    int updated = 0;  // in either store
};

struct ArchiveImportResult {
    int changed = 0;  // saved files whose stamp differs from the remembered one
    int code = 0;
    std::string message;
    int files_read = 0;
    std::vector<std::string> read_paths;
    std::vector<std::string> passed_over;
    int deaths_added = 0;
    int sessions_added = 0;
    int updated = 0;
};

// Reads the given saved files and merges their deaths and sessions into both stores, saving a
// store only when it changed.
ArchiveMergeResult merge_archives(const DeathSessionArchive& archive, const std::vector<lw::SavedVarsFile>& files);

// Finds the suite's saved files of the flavours that changed since their last good read, merges
// them, and remembers their stamps only when the whole batch was merged and saved.
ArchiveImportResult archive_again(ArchiveImporter& importer, const std::vector<lw::WowFlavor>& flavours);

}  // namespace hub
