#include "tests/support/faulty_file_system.h"

namespace lw::test {

void FaultyFileSystem::fail_nth(FsOp op, int n, std::string path_part) {
    faults_.push_back(Fault{op, n, false, std::move(path_part)});
}

void FaultyFileSystem::fail_from(FsOp op, int n, std::string path_part) {
    faults_.push_back(Fault{op, n, true, std::move(path_part)});
}

void FaultyFileSystem::before_nth(FsOp op, int n, std::function<void()> hook) {
    hooks_.push_back(Hook{op, n, std::move(hook)});
}

void FaultyFileSystem::clear_faults() {
    faults_.clear();
    hooks_.clear();
}

bool FaultyFileSystem::enter(FsOp op, const std::string& path) {
    const int n = ++calls_[static_cast<std::size_t>(op)];
    if (recording_) recorded_.push_back(Call{op, path});
    for (Hook& hook : hooks_) {
        if (hook.op == op && hook.n == n && hook.run) hook.run();
    }
    bool fail = false;
    for (Fault& fault : faults_) {
        if (fault.op != op || path.find(fault.path_part) == std::string::npos) continue;
        ++fault.seen;
        if (fault.seen == fault.first || (fault.onwards && fault.seen > fault.first)) fail = true;
    }
    return !fail;
}

bool FaultyFileSystem::is_dir(const std::string& path) {
    return enter(FsOp::is_dir, path) && ForwardingFileSystem::is_dir(path);
}
bool FaultyFileSystem::is_file(const std::string& path) {
    return enter(FsOp::is_file, path) && ForwardingFileSystem::is_file(path);
}
bool FaultyFileSystem::exists(const std::string& path) {
    return enter(FsOp::exists, path) && ForwardingFileSystem::exists(path);
}

std::optional<std::vector<std::string>> FaultyFileSystem::list(const std::string& folder) {
    if (!enter(FsOp::list, folder)) return std::nullopt;
    return ForwardingFileSystem::list(folder);
}

std::optional<FileStamp> FaultyFileSystem::stat(const std::string& path) {
    if (!enter(FsOp::stat, path)) return std::nullopt;
    return ForwardingFileSystem::stat(path);
}

bool FaultyFileSystem::read_text(const std::string& path, std::string& out) {
    return enter(FsOp::read_text, path) && ForwardingFileSystem::read_text(path, out);
}

bool FaultyFileSystem::read_prefix(const std::string& path, std::string& out, std::size_t limit) {
    return enter(FsOp::read_prefix, path) && ForwardingFileSystem::read_prefix(path, out, limit);
}

bool FaultyFileSystem::write_file(const std::string& path, std::string_view bytes) {
    return enter(FsOp::write_file, path) && ForwardingFileSystem::write_file(path, bytes);
}

bool FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    return enter(FsOp::rename, from + "\n" + to) && ForwardingFileSystem::rename(from, to);
}

bool FaultyFileSystem::remove(const std::string& path) {
    return enter(FsOp::remove, path) && ForwardingFileSystem::remove(path);
}

bool FaultyFileSystem::remove_all(const std::string& path) {
    return enter(FsOp::remove_all, path) && ForwardingFileSystem::remove_all(path);
}

bool FaultyFileSystem::make_dirs(const std::string& path) {
    return enter(FsOp::make_dirs, path) && ForwardingFileSystem::make_dirs(path);
}

bool FaultyFileSystem::write_new_file(const std::string& path, std::string_view bytes) {
    return enter(FsOp::write_new_file, path) && ForwardingFileSystem::write_new_file(path, bytes);
}

bool FaultyFileSystem::make_new_private_dir(const std::string& path) {
    return enter(FsOp::make_new_private_dir, path) && ForwardingFileSystem::make_new_private_dir(path);
}

std::optional<std::string> FaultyFileSystem::resolve_links(const std::string& path) {
    if (!enter(FsOp::resolve_links, path)) return std::nullopt;
    return ForwardingFileSystem::resolve_links(path);
}

bool FaultyFileSystem::sync_file_system(const std::string& folder) {
    return enter(FsOp::sync_file_system, folder) && ForwardingFileSystem::sync_file_system(folder);
}

}  // namespace lw::test
