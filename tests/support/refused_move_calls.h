#pragma once

// Plays a file system that refuses RENAME_NOREPLACE (NFS, CIFS, FUSE such as ntfs-3g), and
// optionally hard links too, for the base module's moves, for as long as the guard lives. The
// calls it stands in for are counted, so a test can see that a refused call is not asked again.

#include <cerrno>

namespace lw::test_seam {

// Defined beside move_with_retries; declared only here, so the program itself cannot reach them.
using MoveCall = int (*)(const char* from, const char* to);
MoveCall swap_rename_no_replace(MoveCall call);
MoveCall swap_hard_link(MoveCall call);

}  // namespace lw::test_seam

namespace lw::test {

class RefusedMoveCalls {
public:
    enum class Links { work, refused };

    explicit RefusedMoveCalls(Links links = Links::work) {
        renames = 0;
        links_asked = 0;
        previous_rename_ = test_seam::swap_rename_no_replace(&refuse_rename);
        if (links == Links::refused) {
            previous_link_ = test_seam::swap_hard_link(&refuse_link);
            swapped_link_ = true;
        }
    }
    ~RefusedMoveCalls() {
        test_seam::swap_rename_no_replace(previous_rename_);
        if (swapped_link_) test_seam::swap_hard_link(previous_link_);
    }
    RefusedMoveCalls(const RefusedMoveCalls&) = delete;
    RefusedMoveCalls& operator=(const RefusedMoveCalls&) = delete;

    static int rename_calls() { return renames; }
    static int link_calls() { return links_asked; }

private:
    static int refuse_rename(const char*, const char*) {
        ++renames;
        errno = EINVAL;
        return -1;
    }
    static int refuse_link(const char*, const char*) {
        ++links_asked;
        errno = EPERM;
        return -1;
    }

    static inline int renames = 0;
    static inline int links_asked = 0;
    test_seam::MoveCall previous_rename_ = nullptr;
    test_seam::MoveCall previous_link_ = nullptr;
    bool swapped_link_ = false;
};

}  // namespace lw::test
