#pragma once

// Part of the plain-function base module: tests, listings and changes of files and folders.
// Results: tests 1/0, operations 0 (success) / 1 (failure), counts -1 on failure. Walks never
// enter a symbolic link (the Linux form of both Windows link kinds, junctions included).

#include <cstddef>

#include "core/base/base_strings.h"

namespace lw {

// The full, link-free path of an existing folder (new string); null otherwise.
char* full_folder_path(const char* path);
int path_exists(const char* path);  // the path itself, links not followed
int is_folder(const char* path);    // following links
int is_file(const char* path);      // exists and is not a folder
// 1 when the folder holds a non-folder entry whose name ends ".exe" in any case.
int has_exe_file(const char* folder);
// Appends every name but "." and "..", then sorts the whole list by bytes. 1 (list untouched)
// when the folder cannot be read. Names that are not UTF-8 are passed over: this listing is for
// looking names up. Whatever copies, moves, removes or counts every entry uses list_every_name
// or a walk of its own (count_files, copy_tree, remove_tree).
int list_folder(const char* folder, StrList* list);
// The same with every name byte for byte, UTF-8 or not. Such a name is only handed to the
// functions below that take a name apart from its folder.
int list_every_name(const char* folder, StrList* list);
int count_files(const char* folder);
int copy_tree(const char* from, const char* to);
// is_folder and copy_tree for the entry `name` of a folder, as list_every_name gives it: the name
// is carried byte for byte (it must be one component, not "." or ".."), while the folders, which
// the program built, are checked like every other path.
int is_folder_named(const char* folder, const char* name);
int copy_tree_named(const char* from, const char* name, const char* to);
// One file, link or empty folder; absent counts as removed. Three tries, 150 ms apart.
int remove_path(const char* path);
int remove_tree(const char* path);
int make_folders(const char* path);
// A new block of the whole file with a zero after it; *out untouched on failure.
int read_whole_file(const char* path, char** out);
int write_whole_file(const char* path, const char* bytes, std::size_t count);
// Never replaces an existing target and never copies across file systems. Six tries, 250 ms
// apart (the sixth too), for a file another program holds for a moment.
int move_with_retries(const char* from, const char* to);

}  // namespace lw
