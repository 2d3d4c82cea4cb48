/*
 * Checks how errno values are sorted into the kinds of ErrorKind.
 */
#include "core/platform/error_kind.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace lw {
namespace {

TEST(PlatformPaths, ErrorKinds) {
    struct Row {
        int error;
        ErrorKind kind;
    };
    // POSIX lets the removal of a folder with entries fail with either ENOTEMPTY or EEXIST, so
    // both give not_empty. ENOTDIR means a file stands where the path needs a folder.
    for (const Row& r :
         {Row{0, ErrorKind::none}, Row{ENOENT, ErrorKind::missing}, Row{ENOTDIR, ErrorKind::missing},
          Row{ENOTEMPTY, ErrorKind::not_empty}, Row{EEXIST, ErrorKind::not_empty}, Row{EACCES, ErrorKind::denied},
          Row{EPERM, ErrorKind::denied}, Row{EBUSY, ErrorKind::denied}, Row{EIO, ErrorKind::other}}) {
        EXPECT_EQ(error_kind(r.error), r.kind) << r.error;
    }
}

}  // namespace
}  // namespace lw
