#include "reports/config/built_in_key.h"

// Made by CMake in the build folder, so changing the key rebuilds this file alone.
#include "ingest_key_setting.h"

namespace lw {

std::string_view built_in_ingest_key() { return CORVANE_REPORT_INGEST_KEY_TEXT; }

}  // namespace lw
