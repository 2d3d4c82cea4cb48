#pragma once

// The muster page's read of the saved files, on the page's runner's worker. It gets only copies
// (the flavour folders, the signature of the data on show) and the file system, and writes only
// into its own result, which the page takes over on the GUI thread once the worker is joined.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "hub/muster/muster_data.h"
#include "hub/muster/muster_filters.h"
#include "hub/muster/muster_rows.h"
#include "ui/pages/common/text_measure.h"

namespace hubui::mus {

// The gold lines of newly read data, measured for the page's label as it would measure them.
struct MeasuredLines {
    TextMeasure::Inputs inputs;
    TextMeasure::Sizes sizes;
};

// The character list's rows of newly read data, for the pickers' choices when the read began.
struct ReadyRows {
    hub::MusterFilter filter;
    std::vector<hub::CharacterRow> rows;
};

struct MusterReadResult {
    // The saved files are as they were when the data on show was read; nothing else was read.
    bool unchanged = false;
    std::string signature;
    // Null when unchanged.
    std::shared_ptr<const hub::MusterData> data;
    // None when the data or its gold lines did not change.
    std::optional<MeasuredLines> gold_lines;
    // None when unchanged.
    std::optional<ReadyRows> rows;
};

// Unless forced, a signature equal to `previous_signature` ends the read before any file is read.
void read_muster_data(lw::IFileSystem* fs, const std::vector<lw::WowFlavor>& installs, bool forced,
                      const std::string& previous_signature, MusterReadResult& result);

}  // namespace hubui::mus
