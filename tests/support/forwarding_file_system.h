#pragma once

// A file system that hands every call on to another one. Test fakes derive from it and override
// only the calls they watch or change, so a call they do not name keeps working as the real one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"

namespace lw::test {

class ForwardingFileSystem : public IFileSystem {
public:
    // Hands on to the real file system, made and owned here.
    ForwardingFileSystem() : owned_(make_real_file_system()), inner_(owned_.get()) {}
    // Hands on to `inner`, which must outlive this one.
    explicit ForwardingFileSystem(IFileSystem& inner) : inner_(&inner) {}

    bool is_dir(const std::string& path) override { return inner_->is_dir(path); }
    bool is_file(const std::string& path) override { return inner_->is_file(path); }
    bool exists(const std::string& path) override { return inner_->exists(path); }
    std::optional<std::vector<std::string>> list(const std::string& folder) override { return inner_->list(folder); }
    std::optional<FileStamp> stat(const std::string& path) override { return inner_->stat(path); }
    bool read_text(const std::string& path, std::string& out) override { return inner_->read_text(path, out); }
    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        return inner_->read_prefix(path, out, limit);
    }
    bool write_file(const std::string& path, std::string_view bytes) override {
        return inner_->write_file(path, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override { return inner_->rename(from, to); }
    bool remove(const std::string& path) override { return inner_->remove(path); }
    bool remove_all(const std::string& path) override { return inner_->remove_all(path); }
    bool make_dirs(const std::string& path) override { return inner_->make_dirs(path); }
    bool write_new_file(const std::string& path, std::string_view bytes) override {
        return inner_->write_new_file(path, bytes);
    }
    bool make_new_private_dir(const std::string& path) override { return inner_->make_new_private_dir(path); }
    std::optional<std::string> resolve_links(const std::string& path) override { return inner_->resolve_links(path); }
    bool sync_file_system(const std::string& folder) override { return inner_->sync_file_system(folder); }

private:
    std::unique_ptr<IFileSystem> owned_;
    IFileSystem* inner_;
};

}  // namespace lw::test
