#pragma once

// A real file system with faults on demand, for the code whose promise is to lose nothing when a
// step fails: fail the Nth call of one kind (optionally only for paths holding some text), run a
// hook just before a call (to change a file between two steps of the code under test), or keep the
// calls in order (to see that one step comes before another).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "tests/support/forwarding_file_system.h"

namespace lw::test {

enum class FsOp {
    is_dir,
    is_file,
    exists,
    list,
    stat,
    read_text,
    read_prefix,
    write_file,
    rename,
    remove,
    remove_all,
    make_dirs,
    write_new_file,
    make_new_private_dir,
    resolve_links,
    sync_file_system,
};
inline constexpr std::size_t fs_op_count = 16;

class FaultyFileSystem final : public ForwardingFileSystem {
public:
    // The nth call (from 1) of `op` whose path holds `path_part` fails without touching anything.
    void fail_nth(FsOp op, int n, std::string path_part = "");
    // Every call of `op` from the nth on (whose path holds `path_part`) fails.
    void fail_from(FsOp op, int n, std::string path_part = "");
    // Runs `hook` just before the nth call of `op`, then makes the call.
    void before_nth(FsOp op, int n, std::function<void()> hook);
    // Never from inside a hook: the hooks are being walked then.
    void clear_faults();
    int calls(FsOp op) const { return calls_[static_cast<std::size_t>(op)]; }

    struct Call {
        FsOp op;
        std::string path;  // a rename's two paths joined by a line feed
    };
    // From now on every call is kept in order, failed ones too, until recording is turned off.
    void record_calls(bool on) { recording_ = on; }
    const std::vector<Call>& recorded() const { return recorded_; }

    bool is_dir(const std::string& path) override;
    bool is_file(const std::string& path) override;
    bool exists(const std::string& path) override;
    std::optional<std::vector<std::string>> list(const std::string& folder) override;
    std::optional<FileStamp> stat(const std::string& path) override;
    bool read_text(const std::string& path, std::string& out) override;
    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override;
    bool write_file(const std::string& path, std::string_view bytes) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool remove_all(const std::string& path) override;
    bool make_dirs(const std::string& path) override;
    bool write_new_file(const std::string& path, std::string_view bytes) override;
    bool make_new_private_dir(const std::string& path) override;
    std::optional<std::string> resolve_links(const std::string& path) override;
    bool sync_file_system(const std::string& folder) override;

private:
    struct Fault {
        FsOp op;
        int first;
        bool onwards;
        std::string path_part;
        int seen = 0;
    };
    struct Hook {
        FsOp op;
        int n;
        std::function<void()> run;
    };
    // Counts the call and runs its hooks; false when the call must fail.
    bool enter(FsOp op, const std::string& path);

    std::array<int, fs_op_count> calls_{};
    std::vector<Fault> faults_;
    std::vector<Hook> hooks_;
    bool recording_ = false;
    std::vector<Call> recorded_;
};

}  // namespace lw::test
