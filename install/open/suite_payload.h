#pragma once

// What an unpacked suite zip must hold: the five suite folders, each with its TOC, all of one plain
// version, and in the Lanternway folder only the small stand-in, never the full old add-on.

#include <string>

#include "core/platform/file_system.h"
#include "core/text/text_block.h"
#include "install/zip/zip_reader.h"

namespace lw {

// The unpacker's limits for a suite zip: only the five suite folders at the top, 256 MiB of zip,
// 128 MiB per file, 512 MiB in all, 20000 entries.
ZipLimits suite_zip_limits();

// True for 1 to 31 characters of 0-9, A-Z, a-z, '.' and '-'. The version ends up in folder and
// backup texts, so nothing else is let through.
bool is_plain_version(std::string_view version);

struct PayloadCheck {
    bool complete = false;
    std::string version;  // the suite's version; empty unless complete
    TextBlock refusal;    // why not, ending in "Nothing was changed in your game."; empty when complete
};

// Checks the unpacked folder in the suite's folder order; the first fault decides. Only reads.
PayloadCheck check_suite_payload(lw::IFileSystem& fs, const std::string& payload);

}  // namespace lw
