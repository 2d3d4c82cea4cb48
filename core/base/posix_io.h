#pragma once

// Small POSIX steps shared by the file system object and the plain-function file helpers. Each
// retries the calls that a signal may interrupt, so callers only see real failures.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lw::io {

// open(2) with O_CLOEXEC, retried on EINTR; -1 and errno on failure.
int open_file(const std::string& path, int flags, unsigned mode = 0666);
// Opens a regular file for reading; -1 for anything else. A named pipe or a device never blocks the
// open or feeds endless bytes: the open does not wait, and only a regular file is kept.
int open_regular_for_reading(const std::string& path);
// close(2) that reports failure; EINTR counts as closed (Linux releases the descriptor anyway).
bool close_file(int fd);
// Writes every byte, looping over short writes.
bool write_all(int fd, const char* data, std::size_t size);
// Reads until end of file or until `out` holds `limit` bytes; false on a read error.
bool read_up_to(int fd, std::string& out, std::size_t limit);
// At most `limit` bytes of a regular file at a usable path (see is_usable_path); `out` is
// touched only on success.
bool read_regular_file(const std::string& path, std::string& out, std::size_t limit);
// At most limit + 1 bytes, so callers can tell a file of exactly the limit from a longer one.
bool read_prefix(const std::string& path, std::string& out, std::size_t limit);
// Opens a usable path with `flags`, writes every byte and fsyncs; true only when every byte was
// written and made durable. May leave a partial file.
bool write_durably(const std::string& path, std::string_view bytes, int flags);
// Copies a regular file's bytes and permission bits; the target is created or truncated.
bool copy_file_contents(const std::string& from, const std::string& to, bool durable);
// Flushes a folder's entries, so a rename or create inside it lasts a crash.
bool sync_folder(const std::string& folder);
// Flushes everything written to the file system that holds the folder (syncfs(2)): one call makes
// a whole copied tree last, where a flush of every file and folder in it would take many.
bool sync_file_system(const std::string& folder);
// Creates the folder and every missing parent; true when the path is a folder afterwards.
bool make_dir_chain(const std::string& path);
// Every name of a folder except "." and ".." in the order the system gives them, bytes as they
// are; false (and `names` unchanged) when the folder cannot be opened or read to its end.
bool list_names(const std::string& folder, std::vector<std::string>& names);
// The folder part of a '/' path ("." for a bare name, "/" for a name at the root).
std::string folder_of(std::string_view path);
void sleep_ms(int ms);

}  // namespace lw::io
