#pragma once

// The key sent with report posts when the report settings name none: a setting of the build
// (CORVANE_REPORT_INGEST_KEY). It tells the report server that a post comes from Corvane Hub, so
// it is kept out of every text the program shows or writes: logs, error texts, the journal and
// pages.

#include <string_view>

namespace lw {

std::string_view built_in_ingest_key();

}  // namespace lw
