#include "install/engine/toc_files.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/addon/toc_lines.h"
#include "core/base/base_files.h"
#include "core/base/wine_paths.h"
#include "install/engine/step_text.h"

namespace lw {
namespace {

// The file's text up to its first zero byte: what a reader of zero-terminated text sees.
bool read_toc_text(const char* path, std::string& text) {
    char* bytes = nullptr;
    if (path == nullptr || lw::read_whole_file(path, &bytes) != 0) return false;
    const OwnedText owned(bytes);
    text.assign(owned.get(), std::strlen(owned.get()));
    return true;
}

}  // namespace

bool toc_version(const char* toc_file, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return false;
    buffer[0] = '\0';
    std::string text;
    if (!read_toc_text(toc_file, text)) return false;
    const std::string version = toc_version_text(text);
    const std::size_t length = version.size() < size - 1 ? version.size() : size - 1;
    std::memcpy(buffer, version.data(), length);
    buffer[length] = '\0';
    return length > 0;
}

bool is_stand_in_folder(const char* folder, const char* name) {
    if (folder == nullptr || name == nullptr) return false;
    const std::string toc_name = std::string(name) + ".toc";
    std::string text;
    // The game finds "duskmoor.toc" or "core" as well, so they count here too.
    if (!read_toc_text(lw::resolve_ignoring_case(folder, toc_name).c_str(), text) || !toc_stand_in(text)) return false;
    for (const char* part : {"Core", "UI", "Engine"}) {
        if (lw::path_exists(lw::resolve_ignoring_case(folder, part).c_str()) == 1) return false;
    }
    return true;
}

}  // namespace lw
