#pragma once

// The core's only way to touch files. Paths are UTF-8 with '/' separators; failures are results
// (false, an empty optional), never exceptions. One instance is shared by every thread: the
// implementation keeps no state.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/read_buffer.h"

namespace lw {

struct FileStamp {
    std::uint64_t size = 0;
    // Last write in nanoseconds since 1970-01-01 00:00 UTC. Callers only compare and print it.
    std::int64_t modified = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Following links.
    virtual bool is_dir(const std::string& path) = 0;
    virtual bool is_file(const std::string& path) = 0;
    // The path itself, so a link whose target is gone exists.
    virtual bool exists(const std::string& path) = 0;
    // Every name but "." and "..", sorted by bytes; empty when the folder cannot be read whole.
    // Names that are not valid UTF-8 (Linux allows them) are passed over: no name the program
    // looks for is one, and none can be handed back as a path. So this listing is for looking
    // names up only, never for a copy, a removal or a count: remove_all walks the folder itself.
    virtual std::optional<std::vector<std::string>> list(const std::string& folder) = 0;
    // Present only for a regular file (following links).
    virtual std::optional<FileStamp> stat(const std::string& path) = 0;
    // The output is touched only on success.
    virtual bool read_text(const std::string& path, std::string& out) = 0;
    // At most limit + 1 bytes, so callers can tell a file of exactly the limit from a longer one.
    virtual bool read_prefix(const std::string& path, std::string& out, std::size_t limit) = 0;
    // The same bytes as read_prefix, for a text that is parsed once and then dropped: the real
    // file system reads a large file into memory that costs few page faults. Implementations
    // that do not say otherwise go through read_prefix, so whatever they change there holds here.
    virtual bool read_prefix_buffer(const std::string& path, ReadBuffer& out, std::size_t limit) {
        std::string text;
        if (!read_prefix(path, text, limit)) return false;
        out.assign(std::move(text));
        return true;
    }
    // True only when every byte was written and made durable. May leave a partial file.
    virtual bool write_file(const std::string& path, std::string_view bytes) = 0;
    // Replaces a target file; fails onto an existing folder.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // One file, link or empty folder; a missing path is no error.
    virtual bool remove(const std::string& path) = 0;
    // A whole tree, never following links; a missing path is no error.
    virtual bool remove_all(const std::string& path) = 0;
    // True when the path is a folder afterwards.
    virtual bool make_dirs(const std::string& path) = 0;
    // Like write_file, but only when nothing is at the path yet: the file is created exclusively,
    // so a temporary file named for one writer can never be another writer's.
    virtual bool write_new_file(const std::string& path, std::string_view bytes) = 0;
    // Makes one folder (never its parents) that only this user may enter, and only when nothing is
    // at the path yet, a link or another user's folder included: in a folder other users share, a
    // folder made this way can never be one somebody else prepared. False when something is there
    // or the folder could not be made. An implementation that cannot promise this makes nothing.
    virtual bool make_new_private_dir(const std::string& path) {
        (void)path;
        return false;
    }
    // Where a file written at `path` ends up: the last path of its chain of links (`path` itself
    // when it is no symbolic link, there or not), absolute and free of links, "." and ".." in
    // every folder, so a check of where a file may go sees where it really goes. Empty when the
    // chain leads to nothing (a dangling link, a loop), a folder on the way is a link that leads
    // nowhere, or the path cannot be read. Writers that replace a file put their temporary file
    // beside this path and rename it over this path, so the player's link stays a link.
    virtual std::optional<std::string> resolve_links(const std::string& path) = 0;
    // Everything written so far to the file system that holds this folder is on the disk when
    // this returns true, so what was copied there outlasts a power cut. An implementation that
    // cannot promise this says false, and a caller that relies on it fails rather than claim it.
    virtual bool sync_file_system(const std::string& folder) {
        (void)folder;
        return false;
    }
};

std::unique_ptr<IFileSystem> make_real_file_system();

}  // namespace lw
