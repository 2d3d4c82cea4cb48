#pragma once

// The names the icon cache owns in its folder. Everything the cache reads, writes or removes
// there has one of these names, so a file of another program put into the folder is never touched.

#include <string_view>

namespace hubui::auc {

// The suffix of the temporary siblings that replace a file of the folder (see
// lw::temporary_sibling: "<name>.hub-new-<pid>-<n>").
inline constexpr std::string_view icon_temporary_suffix = ".hub-new";

// 1 to 96 of a-z, 0-9, '_', '.', '-', then ".jpg" or ".png".
bool is_icon_file_name(std::string_view name);
// "list-" + two of a-z + ".json".
bool is_list_file_name(std::string_view name);
// An icon or list file name, then the temporary suffix, '-', the writer's process id and '-' and
// its number (1 to 10 and 1 to 20 digits).
bool is_cache_temporary_name(std::string_view name);

}  // namespace hubui::auc
