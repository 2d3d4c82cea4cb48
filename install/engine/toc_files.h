#pragma once

// The two TOC facts the installer checks on disk: the version an add-on folder says it is, and
// whether a folder is only the small stand-in add-on.

#include <cstddef>

namespace lw {

// The version of the file's first "## Version:" line, at most size - 1 bytes, into `buffer`.
// False with an empty buffer when the file cannot be read, has no such line or an empty value.
bool toc_version(const char* toc_file, char* buffer, std::size_t size);

// True when "<folder>/<name>.toc" carries the stand-in mark and the folder holds none of the
// parts ("Core", "UI", "Engine") that only a full add-on has. An unreadable TOC is no stand-in.
bool is_stand_in_folder(const char* folder, const char* name);

}  // namespace lw
